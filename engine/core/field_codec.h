// Field codecs: how a field's value is read from scene data and how references inside
// it follow an Instantiate copy. One FieldCodec<T> per value type; modules add their own
// (audio clips, materials, controllers) by specialising it. A plain struct becomes a
// field value by listing its fields in a static `Fields(StructFields<T>&)`.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/status.h"

namespace nf {

using Json = nlohmann::json;
class TypeRegistry;

// What a codec may ask of the loader while a file is read.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Binds a reference ("/Root/Child" within the file, or "#id") once the whole file's
  // objects exist. `bind` gets the object and reports whether it fits the field.
  virtual void DeferReference(std::string reference, std::function<Status(GameObject&)> bind) = 0;
  // The template object of a prefab (assets/prefabs/<name>.json), loaded once.
  virtual Result<GameObject*> LoadPrefab(std::string_view name) = 0;
  // Files of other assets are found relative to this folder.
  virtual const std::string& assetDirectory() const = 0;
  virtual const TypeRegistry& types() const = 0;
};

// Old object → its copy, for the references of an Instantiate copy.
class RemapTable {
 public:
  void Add(const Object& original, Object& copy) { map_[&original] = &copy; }
  template <class T>
  void Remap(Ref<T>& ref) const {
    T* target = ref.get();
    if (!target) return;
    auto found = map_.find(static_cast<const Object*>(target));
    if (found != map_.end()) ref = static_cast<T*>(found->second);
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

std::string JsonKind(const Json& value);  // "a number", "a string", … for messages
std::string TypeNameOf(const LoadContext& context, std::type_index type);

template <class T, class Enable = void>
struct FieldCodec;

// Fields of a plain struct used as a field value.
template <class Host>
struct FieldEntry {
  std::string name;
  std::function<Status(Host&, const Json&, LoadContext&)> read;
  std::function<void(Host&, const RemapTable&)> remap;
};

template <class S>
class StructFields {
 public:
  template <class V>
  StructFields& Field(std::string name, V S::*member) {
    entries.push_back({std::move(name),
                       [member](S& s, const Json& j, LoadContext& c) { return FieldCodec<V>::Read(s.*member, j, c); },
                       [member](S& s, const RemapTable& r) { FieldCodec<V>::Remap(s.*member, r); }});
    return *this;
  }
  std::vector<FieldEntry<S>> entries;
};

template <class S>
concept ReflectedStruct = requires(StructFields<S>& fields) { S::Fields(fields); };

template <ReflectedStruct S>
const std::vector<FieldEntry<S>>& FieldsOf() {
  static const std::vector<FieldEntry<S>> entries = [] {
    StructFields<S> fields;
    S::Fields(fields);
    return fields.entries;
  }();
  return entries;
}

// Reads a JSON object into `host` field by field; unknown keys are errors, missing
// ones keep their defaults. `skip` names keys that belong to the caller.
template <class Host>
Status ReadFields(Host& host, const std::vector<FieldEntry<Host>>& entries, const Json& object,
                  LoadContext& context, std::initializer_list<std::string_view> skip = {}) {
  if (!object.is_object()) return Status::Error("expected an object, got " + JsonKind(object));
  for (const auto& [key, value] : object.items()) {
    bool skipped = false;
    for (std::string_view s : skip) skipped = skipped || key == s;
    if (skipped) continue;
    const FieldEntry<Host>* entry = nullptr;
    for (const auto& e : entries) {
      if (e.name == key) {
        entry = &e;
        break;
      }
    }
    if (!entry) return Status::Error("unknown field \"" + key + "\"");
    if (Status s = entry->read(host, value, context); !s) {
      return Status::Error("field \"" + key + "\": " + s.message());
    }
  }
  return Status::Ok();
}

// ---- codecs of the engine's value types ----

template <>
struct FieldCodec<bool> {
  static Status Read(bool& v, const Json& j, LoadContext&) {
    if (!j.is_boolean()) return Status::Error("expected true or false, got " + JsonKind(j));
    v = j.get<bool>();
    return Status::Ok();
  }
  static void Remap(bool&, const RemapTable&) {}
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static Status Read(I& v, const Json& j, LoadContext&) {
    if (!j.is_number_integer()) return Status::Error("expected an integer, got " + JsonKind(j));
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Status::Error("integer out of range");
      v = static_cast<I>(u);
    } else {
      auto s = j.get<int64_t>();
      if (s < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
          (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<I>::max()))) {
        return Status::Error("integer out of range");
      }
      v = static_cast<I>(s);
    }
    return Status::Ok();
  }
  static void Remap(I&, const RemapTable&) {}
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static Status Read(F& v, const Json& j, LoadContext&) {
    if (!j.is_number()) return Status::Error("expected a number, got " + JsonKind(j));
    v = j.get<F>();
    return Status::Ok();
  }
  static void Remap(F&, const RemapTable&) {}
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Status Read(E& v, const Json& j, LoadContext& c) {
    std::underlying_type_t<E> raw{};
    if (Status s = FieldCodec<std::underlying_type_t<E>>::Read(raw, j, c); !s) return s;
    v = static_cast<E>(raw);
    return Status::Ok();
  }
  static void Remap(E&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::string> {
  static Status Read(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) return Status::Error("expected a string, got " + JsonKind(j));
    v = j.get<std::string>();
    return Status::Ok();
  }
  static void Remap(std::string&, const RemapTable&) {}
};

// Vectors as [x, y(, z(, w))]; a colour also as "#rrggbb" or "#rrggbbaa".
template <int N>
Status ReadFloats(float* out, const Json& j) {
  if (!j.is_array() || j.size() != static_cast<size_t>(N)) {
    return Status::Error("expected an array of " + std::to_string(N) + " numbers, got " + JsonKind(j));
  }
  for (int i = 0; i < N; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) return Status::Error("expected numbers in the array");
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
  return Status::Ok();
}

template <>
struct FieldCodec<Vector2> {
  static Status Read(Vector2& v, const Json& j, LoadContext&) { return ReadFloats<2>(&v.x, j); }
  static void Remap(Vector2&, const RemapTable&) {}
};

template <>
struct FieldCodec<Vector3> {
  static Status Read(Vector3& v, const Json& j, LoadContext&) { return ReadFloats<3>(&v.x, j); }
  static void Remap(Vector3&, const RemapTable&) {}
};

template <>
struct FieldCodec<Vector4> {
  static Status Read(Vector4& v, const Json& j, LoadContext&);
  static void Remap(Vector4&, const RemapTable&) {}
};

// Rotations as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quaternion> {
  static Status Read(Quaternion& v, const Json& j, LoadContext&) {
    Vector3 degrees;
    if (Status s = ReadFloats<3>(&degrees.x, j); !s) return s;
    v = Euler(degrees);
    return Status::Ok();
  }
  static void Remap(Quaternion&, const RemapTable&) {}
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static Status Read(std::vector<V>& v, const Json& j, LoadContext& c) {
    if (!j.is_array()) return Status::Error("expected an array, got " + JsonKind(j));
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (Status s = FieldCodec<V>::Read(v[i], j[i], c); !s) {
        // Built with append: GCC 12 reports a false -Wrestrict for "[" + std::to_string(i).
        std::string where = "[";
        where.append(std::to_string(i)).append("]: ").append(s.message());
        return Status::Error(where);
      }
    }
    return Status::Ok();
  }
  static void Remap(std::vector<V>& v, const RemapTable& r) {
    for (V& item : v) FieldCodec<V>::Remap(item, r);
  }
};

template <ReflectedStruct S>
struct FieldCodec<S> {
  static Status Read(S& v, const Json& j, LoadContext& c) { return ReadFields(v, FieldsOf<S>(), j, c); }
  static void Remap(S& v, const RemapTable& r) {
    for (const auto& entry : FieldsOf<S>()) entry.remap(v, r);
  }
};

// A reference to a game object, or to the first component of type T on one:
// "/Root/Child", "#id", {"prefab": "name"} for a template, or null.
template <class T>
struct FieldCodec<Ref<T>> {
  static Status Read(Ref<T>& v, const Json& j, LoadContext& c) {
    v.reset();
    if (j.is_null()) return Status::Ok();
    if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
      Result<GameObject*> prefab = c.LoadPrefab(j["prefab"].get<std::string>());
      if (!prefab) return prefab.status();
      return Bind(v, **prefab, c);
    }
    if (!j.is_string()) {
      return Status::Error("expected a reference (\"/Path\", \"#id\", {\"prefab\": name} or null), got " + JsonKind(j));
    }
    Ref<T>* field = &v;
    LoadContext* context = &c;
    c.DeferReference(j.get<std::string>(), [field, context](GameObject& target) { return Bind(*field, target, *context); });
    return Status::Ok();
  }
  static void Remap(Ref<T>& v, const RemapTable& r) { r.Remap(v); }

 private:
  static Status Bind(Ref<T>& v, GameObject& target, LoadContext& c) {
    if constexpr (std::is_same_v<T, GameObject>) {
      v = &target;
    } else {
      T* component = target.GetComponent<T>();
      if (!component) {
        return Status::Error("object " + target.path() + " has no " + TypeNameOf(c, typeid(T)) + " component");
      }
      v = component;
    }
    return Status::Ok();
  }
};

}  // namespace nf
