#pragma once
// The type registry: one table from component names to factories, configurable fields and
// operations callable by name. It serves scene files, delayed calls and messages by name,
// UI bindings, Instantiate (field copies and link remapping) and the scene validator.
// Registration is plain code next to each class:
//
//   r.Component<MissionManager>("MissionManager")
//       .Field("timeToLoad", &MissionManager::timeToLoad).Range(1, 10)
//       .Op("Pause", &MissionManager::Pause);

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {

class TypeRegistry;
struct RecordInfo;
struct TypeInfo;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Quat, ObjectRef, ComponentRef, Asset, Array, Record, Enum };
[[nodiscard]] const char* FieldKindName(FieldKind kind);

/// @brief Type-erased description of a field's C++ type; `void*` always points at the field.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  std::type_index cppType = typeid(void);
  std::function<void(void* dst, const void* src)> copy;
  // ObjectRef / ComponentRef
  std::type_index refTarget = typeid(void);  // the component class for ComponentRef
  std::function<Object*(const void*)> getRef;
  std::function<bool(void*, Object*)> setRef;  // false when the target is not of the type
  // Asset
  AssetKind assetKind = AssetKind::Sprite;
  std::function<void(void*, std::shared_ptr<const Asset>)> setAsset;
  // Array
  std::shared_ptr<FieldType> element;
  std::function<std::size_t(const void*)> size;
  std::function<void(void*, std::size_t)> resize;
  std::function<void*(void*, std::size_t)> at;
  // Record: resolved through the registry by cppType
  // Enum: names resolved through the registry by cppType; the value read and written as its
  // number, through the enumeration's own type
  std::function<std::int64_t(const void*)> getEnum;
  std::function<void(void*, std::int64_t)> setEnum;
};

struct FieldInfo {
  std::string name;
  std::shared_ptr<FieldType> type;
  std::function<void*(void* owner)> address;  // owner: Component* for components, the record otherwise
  std::optional<std::pair<double, double>> range;
};

enum class ArgKind { None, Int, Float, Bool, String };
[[nodiscard]] const char* ArgKindName(ArgKind kind);
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

class ValidationReport;
using Validator = std::function<void(const Component&, ValidationReport&)>;

/// @brief What the validator collects: one line per problem, naming the object's path.
class ValidationReport {
 public:
  void Problem(const Component& where, std::string what);
  void Problem(std::string line) { problems_.push_back(std::move(line)); }
  [[nodiscard]] const std::vector<std::string>& Problems() const { return problems_; }
  std::string scene;  // file name, prefixed to every line

 private:
  std::vector<std::string> problems_;
};

/// @brief An enumeration's values by name, in declaration order, with their numbers.
struct EnumInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<std::pair<std::string, std::int64_t>> values;
  [[nodiscard]] const std::pair<std::string, std::int64_t>* FindName(std::string_view n) const;
  [[nodiscard]] const std::pair<std::string, std::int64_t>* FindNumber(std::int64_t number) const;
};

struct RecordInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  [[nodiscard]] const FieldInfo* FindField(std::string_view n) const;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  const TypeInfo* base = nullptr;  // resolved when the base is registered
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<Validator> validators;
  /// False when the class keeps the base's empty Update: the engine then never calls it.
  bool updates = true;
  /// Casts of objects of exactly this class, as they were worked out: (class key, is one).
  mutable std::vector<std::pair<const void*, bool>> kinds;

  [[nodiscard]] const FieldInfo* FindField(std::string_view n) const;
  [[nodiscard]] const OpInfo* FindOp(std::string_view n) const;
  /// @brief This type and its bases, most derived first.
  [[nodiscard]] std::vector<const TypeInfo*> Chain() const;
  [[nodiscard]] bool IsA(std::string_view typeName) const;
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsAssetPtr : std::false_type {};
template <class T> struct IsAssetPtr<std::shared_ptr<const T>> : std::is_base_of<Asset, T> { using Target = T; };

// Whether T or a class between it and Component declares Update: the name then means that
// class's member, not Component's. One that cannot be seen from here counts as declared.
template <class T>
constexpr bool DeclaresUpdate() {
  if constexpr (requires { &T::Update; })
    return !std::is_same_v<decltype(&T::Update), void (engine::Component::*)()>;
  else
    return true;
}

template <class A>
ArgKind ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else {
    static_assert(std::is_same_v<D, std::string>, "operations take no argument or one int, float, bool or string");
    return ArgKind::String;
  }
}
}  // namespace detail

/// @brief Builds the FieldType of a C++ member type.
template <class V>
std::shared_ptr<FieldType> MakeFieldType() {
  auto t = std::make_shared<FieldType>();
  t->cppType = typeid(V);
  t->copy = [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); };
  if constexpr (std::is_same_v<V, bool>) t->kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<V, int>) t->kind = FieldKind::Int;
  else if constexpr (std::is_same_v<V, float>) t->kind = FieldKind::Float;
  else if constexpr (std::is_same_v<V, std::string>) t->kind = FieldKind::String;
  else if constexpr (std::is_same_v<V, glm::vec2>) t->kind = FieldKind::Vec2;
  else if constexpr (std::is_same_v<V, glm::vec3>) t->kind = FieldKind::Vec3;
  else if constexpr (std::is_same_v<V, glm::vec4>) t->kind = FieldKind::Color;
  else if constexpr (std::is_same_v<V, glm::quat>) t->kind = FieldKind::Quat;
  else if constexpr (detail::IsRef<V>::value) {
    using T = typename detail::IsRef<V>::Target;
    t->kind = std::is_same_v<T, SceneObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    t->refTarget = typeid(T);
    t->getRef = [](const void* f) -> Object* { return static_cast<const V*>(f)->Get(); };
    t->setRef = [](void* f, Object* target) {
      auto* typed = dynamic_cast<T*>(target);
      if (target && !typed) return false;
      static_cast<V*>(f)->Reset(typed);
      return true;
    };
  } else if constexpr (detail::IsAssetPtr<V>::value) {
    using T = typename detail::IsAssetPtr<V>::Target;
    t->kind = FieldKind::Asset;
    t->assetKind = T::kKind;
    t->setAsset = [](void* f, std::shared_ptr<const Asset> a) {
      *static_cast<V*>(f) = std::dynamic_pointer_cast<const T>(a);
    };
  } else if constexpr (detail::IsVector<V>::value) {
    using E = typename detail::IsVector<V>::Element;
    t->kind = FieldKind::Array;
    t->element = MakeFieldType<E>();
    t->size = [](const void* f) { return static_cast<const V*>(f)->size(); };
    t->resize = [](void* f, std::size_t n) { static_cast<V*>(f)->resize(n); };
    t->at = [](void* f, std::size_t i) -> void* { return &(*static_cast<V*>(f))[i]; };
  } else if constexpr (std::is_enum_v<V>) {
    t->kind = FieldKind::Enum;
    t->getEnum = [](const void* f) { return static_cast<std::int64_t>(*static_cast<const V*>(f)); };
    t->setEnum = [](void* f, std::int64_t n) { *static_cast<V*>(f) = static_cast<V>(n); };
  } else {
    static_assert(std::is_class_v<V> && std::is_default_constructible_v<V>,
                  "field types: bool, int, float, string, glm vectors, Ref<T>, assets, vectors, records, enums");
    t->kind = FieldKind::Record;
  }
  return t;
}

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& r, TypeInfo& info) : registry_(r), info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    return *this;
  }
  template <class V, class C>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.type = MakeFieldType<V>();
    f.address = [member](void* owner) -> void* {
      return &(static_cast<C&>(static_cast<T&>(*static_cast<Component*>(owner))).*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// @brief Editor range of the last field; scene values outside it are rejected.
  TypeBuilder& Range(double lo, double hi) {
    info_.fields.back().range = std::make_pair(lo, hi);
    return *this;
  }
  template <class C, class R>
  TypeBuilder& Op(std::string name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.ops.push_back({std::move(name), ArgKind::None,
                         [fn](Component& c, const OpArg&) { (static_cast<C&>(static_cast<T&>(c)).*fn)(); }});
    return *this;
  }
  template <class C, class R, class A>
  TypeBuilder& Op(std::string name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using D = std::decay_t<A>;
    info_.ops.push_back({std::move(name), detail::ArgKindOf<A>(), [fn](Component& c, const OpArg& a) {
                           const D* v = std::get_if<D>(&a);
                           (static_cast<C&>(static_cast<T&>(c)).*fn)(v ? *v : D{});
                         }});
    return *this;
  }
  TypeBuilder& Validate(std::function<void(const T&, ValidationReport&)> fn) {
    info_.validators.push_back(
        [fn = std::move(fn)](const Component& c, ValidationReport& r) { fn(static_cast<const T&>(c), r); });
    return *this;
  }

 private:
  TypeRegistry& registry_;
  TypeInfo& info_;
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <class V>
  RecordBuilder& Field(std::string name, V R::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = MakeFieldType<V>();
    f.address = [member](void* owner) -> void* { return &(static_cast<R*>(owner)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  RecordBuilder& Range(double lo, double hi) {
    info_.fields.back().range = std::make_pair(lo, hi);
    return *this;
  }

 private:
  RecordInfo& info_;
};

class TypeRegistry {
 public:
  TypeRegistry();
  template <class T>
  TypeBuilder<T> Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    TypeInfo& info = AddType(std::move(name), typeid(T));
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    info.isInstance = [](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info.updates = detail::DeclaresUpdate<T>();
    return TypeBuilder<T>(*this, info);
  }
  template <class R>
  RecordBuilder<R> Record(std::string name) {
    return RecordBuilder<R>(AddRecord(std::move(name), typeid(R)));
  }
  /// @brief The names scene files may give an enumeration's values (its numbers work too).
  template <class E>
  void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo& info = AddEnum(std::move(name), typeid(E));
    for (const auto& [n, v] : values) info.values.emplace_back(n, static_cast<std::int64_t>(v));
  }
  /// @brief A class-wide state reset, run when an Engine is created.
  void OnReset(std::function<void()> fn) { resets_.push_back(std::move(fn)); }
  void RunResets() const;

  [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
  [[nodiscard]] const RecordInfo* FindRecord(std::type_index type) const;
  [[nodiscard]] const EnumInfo* FindEnum(std::type_index type) const;
  /// @brief The most derived registered type of a live component (walks its class's bases).
  [[nodiscard]] const TypeInfo* TypeOf(const engine::Component& c) const;
  [[nodiscard]] const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }
  /// @brief Links base types by their C++ type; call after all modules registered.
  void Resolve();

 private:
  TypeInfo& AddType(std::string name, std::type_index type);
  RecordInfo& AddRecord(std::string name, std::type_index type);
  EnumInfo& AddEnum(std::string name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::vector<std::unique_ptr<RecordInfo>> records_;
  std::map<std::type_index, RecordInfo*> recordsByType_;
  std::map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
  std::vector<std::function<void()>> resets_;
};

/// @brief Calls operation `op` on `c` through the registry; false if the type has no such op.
bool CallOperation(Component& c, std::string_view op, const OpArg& arg = {});

}  // namespace engine
