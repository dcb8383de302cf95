/*
 * Answers lookups by name and by C++ type over the registered component types. Register builds a
 * TypeInfo, copying the base's fields and methods into it, and hands it to Add, which indexes it
 * twice and takes ownership. Lookups return null when nothing matches.
 */
#include "engine/core/type_registry.h"

#include <cassert>

namespace nf {

const FieldEntry<Component>* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  auto found = methods.find(methodName);
  return found == methods.end() ? nullptr : &found->second;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Compares addresses along the base links, so a type also counts as its own kind.
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

std::any AdaptArgument(const MethodInfo& method, const std::any& argument) {
  if (method.argument == typeid(float) && argument.type() == typeid(int)) {
    return static_cast<float>(std::any_cast<int>(argument));
  }
  if (method.argument == typeid(int) && argument.type() == typeid(float)) {
    // The cast drops the fraction: 2.9 becomes 2.
    return static_cast<int>(std::any_cast<float>(argument));
  }
  return argument;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto found = byName_.find(std::string(name));
  return found == byName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto found = byType_.find(type);
  return found == byType_.end() ? nullptr : found->second;
}

bool TypeRegistry::AnyTypeHasMethod(std::string_view methodName) const {
  for (const auto& type : types_) {
    if (type->FindMethod(methodName)) return true;
  }
  return false;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  assert(!byName_.contains(info->name) && "a component type is registered twice");
  // Both indexes take the raw pointer before the move empties `info`; the object itself stays put
  // when types_ grows.
  byName_[info->name] = info.get();
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

}  // namespace nf
