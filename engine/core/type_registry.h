// The type registry: every component type registers itself once — its name, how to
// make and copy one, its fields for scene files and its methods by name. Scene loading,
// Instantiate, button and slider bindings, animation events, Invoke and SendMessage all
// look types up here.
#pragma once

#include <any>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/json_fields.h"

namespace nf {

// A method callable by name. `argument` is the parameter's type (void for none).
struct MethodInfo {
  std::string name;
  std::type_index argument = typeid(void);
  // Calls the method; an argument of the wrong type is refused with a message.
  std::function<Status(Component&, const std::any&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldEntry<Component>> fields;  // the base's fields first
  std::map<std::string, MethodInfo, std::less<>> methods;  // the base's methods included

  const FieldEntry<Component>* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
  bool IsA(const TypeInfo& other) const;
};

// Converts `argument` to the type a method takes where a scene file cannot say it
// exactly (an int for a float parameter); otherwise returns it unchanged.
std::any AdaptArgument(const MethodInfo& method, const std::any& argument);

template <class V>
bool WithinRange(const V& value, const json_fields::Range& range) {
  if constexpr (std::is_arithmetic_v<V>) {
    const double number = static_cast<double>(value);
    return std::isfinite(number) && number >= range.min && number <= range.max;
  } else {
    for (int i = 0; i < V::length(); ++i) {
      if (!WithinRange(value[i], range)) return false;
    }
    return true;
  }
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    info_.fields.push_back(
        {std::move(name),
         [member](Component& c, const Json& j, LoadContext& ctx) { return FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx); },
         [member](Component& c, const RemapTable& r) { FieldCodec<V>::Remap(static_cast<T&>(c).*member, r); }});
    return *this;
  }

  // A number field (or a vector of numbers, each checked) that must lie inside `range`:
  // sizes, durations, volumes and counts whose out-of-range values would break the
  // unit that reads them or make it allocate without bound.
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member, json_fields::Range range) {
    info_.fields.push_back(
        {std::move(name),
         [member, range](Component& c, const Json& j, LoadContext& ctx) {
           V value{};
           if (Status s = FieldCodec<V>::Read(value, j, ctx); !s) return s;
           if (!WithinRange(value, range)) return Status::Error("expected " + json_fields::DescribeRange(range) + ", got " + j.dump());
           static_cast<T&>(c).*member = value;
           return Status::Ok();
         },
         [member](Component& c, const RemapTable& r) { FieldCodec<V>::Remap(static_cast<T&>(c).*member, r); }});
    return *this;
  }

  // A method with no parameter, or with one. A method returning a Sequence is started
  // on the behaviour when called by name.
  template <class R>
  TypeBuilder& Method(std::string name, R (T::*method)()) {
    Add(std::move(name), typeid(void), [method](Component& c, const std::any&) {
      Finish(static_cast<T&>(c), [&] { return (static_cast<T&>(c).*method)(); });
      return Status::Ok();
    });
    return *this;
  }
  template <class R, class A>
  TypeBuilder& Method(std::string name, R (T::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    Add(std::move(name), typeid(Arg), [method, methodName = name](Component& c, const std::any& argument) {
      const Arg* value = std::any_cast<Arg>(&argument);
      if (!value) {
        return Status::Error("method " + methodName + (argument.has_value() ? " was given an argument of another type"
                                                                            : " needs an argument"));
      }
      Finish(static_cast<T&>(c), [&] { return (static_cast<T&>(c).*method)(*value); });
      return Status::Ok();
    });
    return *this;
  }

 private:
  void Add(std::string name, std::type_index argument, std::function<Status(Component&, const std::any&)> call) {
    MethodInfo method{name, argument, std::move(call)};
    info_.methods.insert_or_assign(std::move(name), std::move(method));
  }
  template <class F>
  static void Finish(T& self, F&& call) {
    if constexpr (std::is_same_v<std::invoke_result_t<F>, Sequence>) {
      static_assert(std::is_base_of_v<Behaviour, T>, "only a Behaviour can run a Sequence");
      self.StartSequence(call());
    } else {
      call();
    }
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // Registers T under `name`, inheriting the fields and methods of Base (which must be
  // registered first, unless it is Component or Behaviour). `describe` adds T's own.
  template <class T, class Base = Behaviour>
  void Register(std::string name, const std::function<void(TypeBuilder<T>&)>& describe = {}) {
    static_assert(std::is_base_of_v<Base, T>);
    static_assert(std::is_copy_constructible_v<T>, "a component type must be copyable for Instantiate");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if (const TypeInfo* base = Find(std::type_index(typeid(Base)))) {
      info->base = base;
      info->fields = base->fields;
      info->methods = base->methods;
    }
    info->create = [] {
      auto component = std::make_unique<T>();
      component->template NoteCollisionHookOf<T>();
      return component;
    };
    info->clone = [](const Component& original) { return std::make_unique<T>(static_cast<const T&>(original)); };
    TypeBuilder<T> builder(*info);
    if (describe) describe(builder);
    Add(std::move(info));
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  // The registered type of a component's dynamic type, or nullptr.
  const TypeInfo* TypeOf(const Component& component) const { return Find(std::type_index(typeid(component))); }
  // Whether any registered type has a method of this name (animation events check it).
  bool AnyTypeHasMethod(std::string_view methodName) const;
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

 private:
  void Add(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace nf
