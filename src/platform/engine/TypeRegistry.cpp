// Type registry tables: lookup by name and C++ type, base chains, operation calls by name,
// and the validator's problem list.
#include "platform/engine/TypeRegistry.h"

#include <fmt/format.h>

namespace engine {

// Each phrase carries its own article, so a message can use it as it stands, as in "expected an
// integer".
const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "an array of 2 numbers";
    case FieldKind::Vec3: return "an array of 3 numbers";
    case FieldKind::Color: return "an array of 4 numbers";
    case FieldKind::Quat: return "an array of 3 Euler angles or 4 quaternion numbers";
    case FieldKind::ObjectRef: return "an object link {\"ref\": path}";
    case FieldKind::ComponentRef: return "a component link {\"ref\": path}";
    case FieldKind::Asset: return "an asset name";
    case FieldKind::Array: return "an array";
    case FieldKind::Record: return "an object";
    case FieldKind::Enum: return "an enumeration value's name or number";
  }
  // Each enumerator returns above, so only a number cast to FieldKind from outside the enumeration
  // gets here.
  return "a value";
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::Bool: return "a boolean";
    case ArgKind::String: return "a string";
  }
  return "?";
}

// With scene "level1", path "Door", type "Image" and what "no sprite" the line reads "level1:
// Door: Image: no sprite". An empty scene drops its separator too.
void ValidationReport::Problem(const Component& where, std::string what) {
  std::string type = where.TypeName();
  problems_.push_back(fmt::format("{}{}{}: {}: {}", scene, scene.empty() ? "" : ": ", where.sceneObject().Path(),
                                  type, what));
}

// The result points into `fields`, so adding a field afterwards can invalidate it.
const FieldInfo* RecordInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const std::pair<std::string, std::int64_t>* EnumInfo::FindName(std::string_view n) const {
  for (const auto& v : values)
    if (v.first == n) return &v;
  return nullptr;
}

// Two names may share a number; the one declared first is returned.
const std::pair<std::string, std::int64_t>* EnumInfo::FindNumber(std::int64_t number) const {
  for (const auto& v : values)
    if (v.second == number) return &v;
  return nullptr;
}

// Searches this type before its bases, so a derived field hides a base field of the same name.
// Base fields are found only once Resolve has linked `base`.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

std::vector<const TypeInfo*> TypeInfo::Chain() const {
  std::vector<const TypeInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base) out.push_back(t);
  return out;
}

// Compares registered names, not C++ types, and a type counts as being itself.
bool TypeInfo::IsA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

TypeRegistry::TypeRegistry() = default;

// Each TypeInfo has its own heap allocation, so the pointers in both maps and the reference held
// by a TypeBuilder stay valid while `types_` grows.
TypeInfo& TypeRegistry::AddType(std::string name, std::type_index type) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  TypeInfo& ref = *info;
  // The key comes from the stored name because the parameter has already been moved from.
  byName_[ref.name] = &ref;
  byType_[type] = &ref;
  types_.push_back(std::move(info));
  return ref;
}

RecordInfo& TypeRegistry::AddRecord(std::string name, std::type_index type) {
  auto info = std::make_unique<RecordInfo>();
  info->name = std::move(name);
  info->type = type;
  RecordInfo& ref = *info;
  recordsByType_[type] = &ref;
  records_.push_back(std::move(info));
  return ref;
}

EnumInfo& TypeRegistry::AddEnum(std::string name, std::type_index type) {
  auto& slot = enums_[type];
  // Registering the same enumeration again starts from an empty value list and destroys the old
  // EnumInfo, so pointers to that one must not be kept.
  slot = std::make_unique<EnumInfo>();
  slot->name = std::move(name);
  slot->type = type;
  return *slot;
}

// Linking is a separate pass over the finished table, so a class may be registered before its
// base.
void TypeRegistry::Resolve() {
  for (auto& t : types_) {
    // typeid(void) is the default and means that no base was declared.
    if (t->baseType == std::type_index(typeid(void))) continue;
    auto it = byType_.find(t->baseType);
    // An unregistered base leaves null, which ends every walk up the chain at this type.
    t->base = it == byType_.end() ? nullptr : it->second;
  }
}

void TypeRegistry::RunResets() const {
  for (const auto& r : resets_) r();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const RecordInfo* TypeRegistry::FindRecord(std::type_index type) const {
  auto it = recordsByType_.find(type);
  return it == recordsByType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : it->second.get();
}

// typeid gives the object's dynamic class, so an exactly registered class is found by one map
// lookup; only other classes need the scan.
const TypeInfo* TypeRegistry::TypeOf(const engine::Component& c) const {
  if (auto* t = Find(std::type_index(typeid(c)))) return t;
  // A class the registry does not know: its nearest registered base, most derived first.
  const TypeInfo* best = nullptr;
  for (const auto& t : types_) {
    if (!t->isInstance(c)) continue;
    // A match replaces the current best only if it derives from it. If B derives from A and both
    // match, B wins in either order: it replaces A, and A cannot replace B. This relies on the
    // links made by Resolve.
    if (!best || t->IsA(best->name)) best = t.get();
  }
  return best;
}

// The argument's kind is not checked here. The wrapper made by TypeBuilder::Op passes a default
// value on a mismatch: an operation taking int, called with the float 2.5, runs with 0 and the
// result is still true.
bool CallOperation(Component& c, std::string_view op, const OpArg& arg) {
  const TypeInfo* type = c.Type();
  const OpInfo* info = type ? type->FindOp(op) : nullptr;
  if (!info) return false;
  info->call(c, arg);
  return true;
}

}  // namespace engine
