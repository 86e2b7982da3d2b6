// Scene files and the build list: JSON read into detached, staged objects through the type
// registry. Every error stops the load with "<file>: <json path>: <what>"; nothing is attached
// here, so a broken file never touches the running scene. Files are read and parsed under the
// shared limits (FileRead, JsonText: size cap, nesting depth, numbers a double holds), so the
// walk below never meets a hostile depth. Depends on nlohmann-json.
//
// Scene file format:
//
//   {
//     "assets": {
//       "materials": {"wall":    {"color": [0.3, 0.3, 0.3, 1], "emissive": [0, 0, 0],
//                                  "surface": "plaster"}},   auto (the default), plain,
//                                                            boards, tiles, plaster, wallpaper
//       "sprites":   {"keyIcon": {"color": [1, 1, 0, 1], "shape": "key"}},
//       "clips":     {"accept":  {"length": 0.4, "synth": "chime"}}
//     },
//     "prefabs": [ <object>, ... ],   templates, only copied (Instantiate)
//     "objects": [ <object>, ... ]    the scene's root objects, in creation order
//   }
//
//   <object> = {"name": "Door", "tag": "pick", "active": true,
//               "position": [x, y, z],
//               "rotation": [ex, ey, ez]  Euler degrees, turned about Y, then X, then Z
//                                         (yaw, pitch, roll: q = Ry * Rx * Rz)
//                         | [x, y, z, w]  a quaternion (normalised),
//               "scale": [x, y, z],
//               "components": [{"type": "BoxCollider", "enabled": true, "size": [1, 2, 1], ...}],
//               "children": [ <object>, ... ]}
//   Only "name" is required; object names may not contain '/'. Prefab root names are unique.
//
// Component field values, by the field's registered kind:
//   Bool, Int, Float, String   plain JSON (an Int is an integral number within int32)
//   Vec2, Vec3, Color          arrays of 2, 3, 4 numbers (a Color may omit alpha: 1)
//   Quat                       as "rotation"
//   ObjectRef                  {"ref": "Root/Child"}: path from a root of "objects"
//                              {"prefab": "Rat/Child"}: path from a root of "prefabs"
//                              null: no link
//   ComponentRef               the same, plus optional "component": "TypeName" (default: the
//                              first component of the field's class on the target)
//   Asset                      a name, looked up in this file's "assets", then in the run's
//   Array                      a JSON array of element values
//   Record                     a JSON object of the record's fields
//   Enum                       a value's registered name ("TopCenter") or its number (1)
// Inside a prefab, a "ref" whose first segment is the prefab root's name points into that
// prefab; any other "ref" points at scene objects. Links resolve after every object exists,
// so they may point forward. Unknown keys are errors (typos must not pass silently), and a
// value outside a field's editor range is rejected.
//
// Build list: {"scenes": ["Boot", "MainMenu", ...]}, build index order.
#include "platform/engine/SceneLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/FileRead.h"
#include "platform/engine/JsonText.h"

namespace engine {

namespace {

// Ordered, so keys are read (and their first error reported) in file order.
using Json = nlohmann::ordered_json;
using FieldRange = std::optional<std::pair<double, double>>;

struct LoadError {
  std::string path;
  std::string what;
};

[[noreturn]] void Fail(std::string path, std::string what) { throw LoadError{std::move(path), std::move(what)}; }

std::string Key(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}
// Made for every element read (messages need it at hand), so kept to plain concatenation.
std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

std::string Message(const std::string& file, const std::string& path, const std::string& what) {
  return path.empty() ? fmt::format("{}: {}", file, what) : fmt::format("{}: {}: {}", file, path, what);
}

// Empty on success, else what to say after the file's name.
std::string ReadText(const std::filesystem::path& file, std::size_t cap, std::string& text) {
  FileBytes read = ReadFileCapped(file, cap);
  if (!read.ok())
    return read.failure == ReadFailure::TooLarge ? "cannot read the file: " + read.error : "cannot read the file";
  text = std::move(read.bytes);
  return {};
}

// Empty on success, else the message ("<file>: <json path>: <what>").
std::string Parse(const std::string& text, const std::string& fileName, Json& doc) {
  JsonProblem bad;
  if (ParseJson(text, doc, bad)) return {};
  if (bad.syntax) return Message(fileName, "", fmt::format("not valid JSON: {} (byte {})", bad.what, bad.byte));
  return Message(fileName, bad.path, bad.what);
}

void RequireObject(const Json& v, const std::string& path, std::string_view expected) {
  if (!v.is_object()) Fail(path, fmt::format("expected {}, found {}", expected, JsonKind(v)));
}

void RequireKeys(const Json& v, const std::string& path, std::initializer_list<std::string_view> allowed,
                 std::string_view what) {
  for (const auto& [key, value] : v.items()) {
    (void)value;
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      Fail(Key(path, key), fmt::format("unknown key '{}' in {}", key, what));
  }
}

std::string ReadString(const Json& v, const std::string& path) {
  if (!v.is_string()) Fail(path, "expected a string, found " + JsonKind(v));
  return v.get<std::string>();
}

bool ReadBool(const Json& v, const std::string& path) {
  if (!v.is_boolean()) Fail(path, "expected a boolean, found " + JsonKind(v));
  return v.get<bool>();
}

void CheckRange(double d, const Json& v, const std::string& path, const FieldRange& range) {
  if (range && (d < range->first || d > range->second))
    Fail(path, fmt::format("expected a number within {}..{}, found {}", range->first, range->second, v.dump()));
}

float ReadFloat(const Json& v, const std::string& path, const FieldRange& range = {}) {
  if (!v.is_number()) Fail(path, "expected a number, found " + JsonKind(v));
  double d = v.get<double>();
  if (!std::isfinite(static_cast<float>(d))) Fail(path, "expected a number that fits a float, found " + v.dump());
  CheckRange(d, v, path, range);
  return static_cast<float>(d);
}

int ReadInt(const Json& v, const std::string& path, const FieldRange& range = {}) {
  if (!v.is_number()) Fail(path, "expected an integer, found " + JsonKind(v));
  double d = v.get<double>();
  bool integral = v.is_number_integer() || std::trunc(d) == d;
  if (!integral) Fail(path, "expected an integer, found " + v.dump());
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<int>::max()}
                             : (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()))
    Fail(path, "expected an integer within 32 bits, found " + v.dump());
  CheckRange(d, v, path, range);
  return v.is_number_float() ? static_cast<int>(d) : v.get<int>();
}

template <int N>
glm::vec<N, float> ReadVec(const Json& v, const std::string& path, std::string_view expected, bool colorAlpha = false) {
  std::size_t n = v.is_array() ? v.size() : 0;
  bool sizeOk = n == N || (colorAlpha && n == 3);
  if (!v.is_array()) Fail(path, fmt::format("expected {}, found {}", expected, JsonKind(v)));
  if (!sizeOk) Fail(path, fmt::format("expected {}, found an array of {}", expected, n));
  glm::vec<N, float> out(1.f);
  for (std::size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) Fail(Index(path, i), "expected a number, found " + JsonKind(v[i]));
    out[static_cast<int>(i)] = ReadFloat(v[i], Index(path, i));
  }
  return out;
}

glm::quat ReadRotation(const Json& v, const std::string& path) {
  constexpr std::string_view kExpected = "3 Euler angles or a quaternion [x, y, z, w]";
  if (!v.is_array()) Fail(path, fmt::format("expected {}, found {}", kExpected, JsonKind(v)));
  if (v.size() == 3) {
    glm::vec3 e = ReadVec<3>(v, path, kExpected);
    return glm::angleAxis(glm::radians(e.y), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(e.x), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(e.z), glm::vec3(0, 0, 1));
  }
  if (v.size() != 4) Fail(path, fmt::format("expected {}, found an array of {}", kExpected, v.size()));
  glm::vec4 q = ReadVec<4>(v, path, kExpected);
  if (glm::length(q) < 1e-6f) Fail(path, "a quaternion of zero length is not a rotation");
  return glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
}

// A link as written; its target is looked up once every object exists.
struct PendingLink {
  const FieldType* type = nullptr;
  void* field = nullptr;
  std::string path;  // JSON path, for messages
  bool prefab = false;
  std::string target;
  std::string component;
  SceneObject* prefabRoot = nullptr;  // the prefab the link is written in, if any
};

class SceneReader {
 public:
  SceneReader(Engine& engine, StagedScene& out) : engine_(engine), registry_(engine.registry()), out_(out) {}

  void Read(const Json& doc) {
    RequireObject(doc, "", "a JSON object {\"assets\", \"prefabs\", \"objects\"} at the top");
    RequireKeys(doc, "", {"assets", "prefabs", "objects"}, "the scene file");
    if (doc.contains("assets")) ReadAssets(doc["assets"], "assets");
    if (doc.contains("prefabs")) {
      const Json& list = RequireArray(doc["prefabs"], "prefabs", "an array of prefab objects");
      for (std::size_t i = 0; i < list.size(); ++i) {
        std::string path = Index("prefabs", i);
        SceneObject* root = ReadObject(list[i], path, nullptr, true, nullptr);
        for (SceneObject* other : prefabRoots_)
          if (other->Name() == root->Name())
            Fail(Key(path, "name"), fmt::format("a prefab named '{}' is already defined", root->Name()));
        prefabRoots_.push_back(root);
      }
    }
    if (doc.contains("objects")) {
      const Json& list = RequireArray(doc["objects"], "objects", "an array of objects");
      for (std::size_t i = 0; i < list.size(); ++i)
        sceneRoots_.push_back(ReadObject(list[i], Index("objects", i), nullptr, false, nullptr));
    }
    for (const PendingLink& link : links_) Resolve(link);
  }

  /// Published to the run's asset store only once the whole file has been read.
  void PublishAssets() {
    for (auto& [key, asset] : fileAssets_) engine_.assets().Add(asset, key.first);
  }

 private:
  static const Json& RequireArray(const Json& v, const std::string& path, std::string_view expected) {
    if (!v.is_array()) Fail(path, fmt::format("expected {}, found {}", expected, JsonKind(v)));
    return v;
  }

  // --- Assets ---

  void ReadAssets(const Json& v, const std::string& path) {
    RequireObject(v, path, "an object of \"materials\", \"sprites\" and \"clips\"");
    RequireKeys(v, path, {"materials", "sprites", "clips"}, "assets");
    for (const auto& [group, entries] : v.items()) {
      std::string groupPath = Key(path, group);
      RequireObject(entries, groupPath, "an object of named assets");
      for (const auto& [name, desc] : entries.items()) {
        std::string p = Key(groupPath, name);
        RequireObject(desc, p, "an object describing the asset");
        if (group == "materials") {
          RequireKeys(desc, p, {"color", "emissive", "surface"}, "a material");
          auto m = std::make_shared<Material>();
          if (desc.contains("color")) m->color = ReadVec<4>(desc["color"], Key(p, "color"), "an array of 3 or 4 numbers", true);
          if (desc.contains("emissive")) m->emissive = ReadVec<3>(desc["emissive"], Key(p, "emissive"), "an array of 3 numbers");
          if (desc.contains("surface")) {
            const std::string surface = ReadString(desc["surface"], Key(p, "surface"));
            if (!ParseSurfaceKind(surface, m->surface))
              Fail(Key(p, "surface"), fmt::format("expected {}, found '{}'", SurfaceKindNames(), surface));
          }
          AddAsset(m, name, AssetKind::Material);
        } else if (group == "sprites") {
          RequireKeys(desc, p, {"color", "shape"}, "a sprite");
          auto s = std::make_shared<Sprite>();
          if (desc.contains("color")) s->color = ReadVec<4>(desc["color"], Key(p, "color"), "an array of 3 or 4 numbers", true);
          if (desc.contains("shape")) s->shape = ReadString(desc["shape"], Key(p, "shape"));
          AddAsset(s, name, AssetKind::Sprite);
        } else {
          RequireKeys(desc, p, {"length", "synth"}, "a clip");
          auto c = std::make_shared<AudioClip>();
          if (desc.contains("length")) {
            c->length = ReadFloat(desc["length"], Key(p, "length"));
            if (c->length < 0.f) Fail(Key(p, "length"), "expected a length of 0 seconds or more, found " + desc["length"].dump());
          }
          if (desc.contains("synth")) c->synth = ReadString(desc["synth"], Key(p, "synth"));
          AddAsset(c, name, AssetKind::AudioClip);
        }
      }
    }
  }

  void AddAsset(std::shared_ptr<Asset> asset, const std::string& name, AssetKind kind) {
    asset->name = name;
    fileAssets_[{kind, name}] = std::move(asset);
  }

  std::shared_ptr<const Asset> FindAsset(AssetKind kind, const std::string& name) const {
    if (auto it = fileAssets_.find({kind, name}); it != fileAssets_.end()) return it->second;
    return engine_.assets().Find(kind, name);
  }

  // --- Objects ---

  SceneObject* ReadObject(const Json& v, const std::string& path, SceneObject* parent, bool inPrefab,
                          SceneObject* prefabRoot) {
    RequireObject(v, path, "an object {\"name\", \"components\", ...}");
    RequireKeys(v, path, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"},
                "an object");
    if (!v.contains("name")) Fail(path, "the object has no \"name\"");
    std::string name = ReadString(v["name"], Key(path, "name"));
    if (name.empty()) Fail(Key(path, "name"), "expected a non-empty name, found \"\"");
    if (name.find('/') != std::string::npos)
      Fail(Key(path, "name"), fmt::format("object names may not contain '/' (links use it), found '{}'", name));

    auto owned = engine_.NewDetachedObject(name);
    SceneObject* o = owned.get();
    (inPrefab ? out_.templates : out_.objects).push_back(std::move(owned));
    if (inPrefab && !parent) prefabRoot = o;
    if (parent) o->SetParent(parent, false);

    if (v.contains("tag")) o->SetTag(ReadString(v["tag"], Key(path, "tag")));
    if (v.contains("active")) o->SetActive(ReadBool(v["active"], Key(path, "active")));
    if (v.contains("position")) o->SetLocalPosition(ReadVec<3>(v["position"], Key(path, "position"), "an array of 3 numbers"));
    if (v.contains("rotation")) o->SetLocalRotation(ReadRotation(v["rotation"], Key(path, "rotation")));
    if (v.contains("scale")) o->SetLocalScale(ReadVec<3>(v["scale"], Key(path, "scale"), "an array of 3 numbers"));
    if (v.contains("components")) {
      std::string cp = Key(path, "components");
      const Json& list = RequireArray(v["components"], cp, "an array of components");
      for (std::size_t i = 0; i < list.size(); ++i) ReadComponent(*o, list[i], Index(cp, i), prefabRoot);
    }
    if (v.contains("children")) {
      std::string cp = Key(path, "children");
      const Json& list = RequireArray(v["children"], cp, "an array of objects");
      for (std::size_t i = 0; i < list.size(); ++i) ReadObject(list[i], Index(cp, i), o, inPrefab, prefabRoot);
    }
    return o;
  }

  void ReadComponent(SceneObject& o, const Json& v, const std::string& path, SceneObject* prefabRoot) {
    RequireObject(v, path, "a component {\"type\": ..., fields}");
    if (!v.contains("type")) Fail(path, "the component has no \"type\"");
    std::string typeName = ReadString(v["type"], Key(path, "type"));
    const TypeInfo* type = registry_.Find(typeName);
    if (!type) Fail(path, fmt::format("unknown component type '{}'", typeName));
    // Detached: stored only; the engine sets its type and runs it when the scene is attached.
    Component* c = o.AddComponentInstance(type->create());
    for (const auto& [key, value] : v.items()) {
      if (key == "type") continue;
      std::string p = Key(path, key);
      if (key == "enabled") {
        c->SetEnabled(ReadBool(value, p));
        continue;
      }
      const FieldInfo* f = type->FindField(key);
      if (!f) Fail(p, fmt::format("{} has no field '{}'", type->name, key));
      ReadValue(*f->type, f->address(c), value, p, f->range, prefabRoot);
    }
  }

  // --- Field values ---

  void ReadValue(const FieldType& t, void* field, const Json& v, const std::string& path, const FieldRange& range,
                 SceneObject* prefabRoot) {
    switch (t.kind) {
      case FieldKind::Bool: *static_cast<bool*>(field) = ReadBool(v, path); break;
      case FieldKind::Int: *static_cast<int*>(field) = ReadInt(v, path, range); break;
      case FieldKind::Float: *static_cast<float*>(field) = ReadFloat(v, path, range); break;
      case FieldKind::String: *static_cast<std::string*>(field) = ReadString(v, path); break;
      case FieldKind::Vec2: *static_cast<glm::vec2*>(field) = ReadVec<2>(v, path, FieldKindName(t.kind)); break;
      case FieldKind::Vec3: *static_cast<glm::vec3*>(field) = ReadVec<3>(v, path, FieldKindName(t.kind)); break;
      case FieldKind::Color:
        *static_cast<glm::vec4*>(field) = ReadVec<4>(v, path, "an array of 3 or 4 numbers", true);
        break;
      case FieldKind::Quat: *static_cast<glm::quat*>(field) = ReadRotation(v, path); break;
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef: ReadLink(t, field, v, path, prefabRoot); break;
      case FieldKind::Asset: {
        if (v.is_null()) {
          t.setAsset(field, nullptr);
          break;
        }
        if (!v.is_string())
          Fail(path, fmt::format("expected a {} name or null, found {}", AssetKindName(t.assetKind), JsonKind(v)));
        auto asset = FindAsset(t.assetKind, v.get<std::string>());
        if (!asset) Fail(path, fmt::format("no {} named '{}'", AssetKindName(t.assetKind), v.get<std::string>()));
        t.setAsset(field, std::move(asset));
        break;
      }
      case FieldKind::Array: {
        if (!v.is_array()) Fail(path, "expected an array, found " + JsonKind(v));
        // From empty: elements a file leaves partly unset start from their defaults.
        t.resize(field, 0);
        t.resize(field, v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
          ReadValue(*t.element, t.at(field, i), v[i], Index(path, i), range, prefabRoot);
        break;
      }
      case FieldKind::Enum: t.setEnum(field, ReadEnum(t, v, path)); break;
      case FieldKind::Record: {
        const RecordInfo* rec = registry_.FindRecord(t.cppType);
        if (!rec) Fail(path, "this field's record type is not registered");
        RequireObject(v, path, fmt::format("an object of {} fields", rec->name));
        for (const auto& [key, value] : v.items()) {
          const FieldInfo* f = rec->FindField(key);
          if (!f) Fail(Key(path, key), fmt::format("{} has no field '{}'", rec->name, key));
          ReadValue(*f->type, f->address(field), value, Key(path, key), f->range, prefabRoot);
        }
        break;
      }
    }
  }

  std::int64_t ReadEnum(const FieldType& t, const Json& v, const std::string& path) {
    const EnumInfo* en = registry_.FindEnum(t.cppType);
    if (!en) Fail(path, "this field's enumeration is not registered");
    if (v.is_string()) {
      if (const auto* named = en->FindName(v.get<std::string>())) return named->second;
    } else if (v.is_number_integer()) {
      if (const auto* numbered = en->FindNumber(v.get<std::int64_t>())) return numbered->second;
    }
    std::string names;
    for (const auto& [name, number] : en->values)
      names += fmt::format("{}{} ({})", names.empty() ? "" : ", ", name, number);
    const std::string found = v.is_string() ? fmt::format("'{}'", v.get<std::string>()) : JsonFound(v);
    Fail(path, fmt::format("expected a {} value: one of {}, by name or number; found {}", en->name, names, found));
  }

  void ReadLink(const FieldType& t, void* field, const Json& v, const std::string& path, SceneObject* prefabRoot) {
    bool component = t.kind == FieldKind::ComponentRef;
    if (v.is_null()) {
      t.setRef(field, nullptr);
      return;
    }
    if (!v.is_object()) Fail(path, fmt::format("expected {} or null, found {}", FieldKindName(t.kind), JsonKind(v)));
    if (component)
      RequireKeys(v, path, {"ref", "prefab", "component"}, "a component link");
    else
      RequireKeys(v, path, {"ref", "prefab"}, "an object link");
    bool hasRef = v.contains("ref");
    bool hasPrefab = v.contains("prefab");
    if (hasRef == hasPrefab) Fail(path, "a link needs exactly one of \"ref\" or \"prefab\"");
    PendingLink link;
    link.type = &t;
    link.field = field;
    link.path = path;
    link.prefab = hasPrefab;
    link.prefabRoot = prefabRoot;
    std::string keyPath = Key(path, hasRef ? "ref" : "prefab");
    link.target = ReadString(v[hasRef ? "ref" : "prefab"], keyPath);
    if (link.target.empty() || link.target.front() == '/' || link.target.back() == '/' ||
        link.target.find("//") != std::string::npos)
      Fail(keyPath, fmt::format("expected a path like \"Root/Child\", found '{}'", link.target));
    if (v.contains("component")) {
      link.component = ReadString(v["component"], Key(path, "component"));
      if (!registry_.Find(link.component))
        Fail(Key(path, "component"), fmt::format("unknown component type '{}'", link.component));
    }
    links_.push_back(std::move(link));
  }

  SceneObject* FindTarget(const PendingLink& link) const {
    std::string_view p = link.target;
    auto slash = p.find('/');
    std::string_view head = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    auto below = [&](SceneObject* root) { return rest.empty() ? root : root->Find(rest); };
    if (!link.prefab && link.prefabRoot && link.prefabRoot->Name() == head) return below(link.prefabRoot);
    for (SceneObject* root : link.prefab ? prefabRoots_ : sceneRoots_)
      if (root->Name() == head)
        if (SceneObject* hit = below(root)) return hit;
    return nullptr;
  }

  std::string TargetTypeName(const FieldType& t) const {
    const TypeInfo* info = registry_.Find(t.refTarget);
    return info ? info->name : std::string("the link's class");
  }

  void Resolve(const PendingLink& link) const {
    SceneObject* target = FindTarget(link);
    if (!target)
      Fail(link.path, link.prefab ? fmt::format("prefab link '{}' does not name a prefab object", link.target)
                                  : fmt::format("link '{}' does not name an object", link.target));
    if (link.type->kind == FieldKind::ObjectRef) {
      link.type->setRef(link.field, target);
      return;
    }
    if (!link.component.empty()) {
      for (const auto& c : target->Components()) {
        const TypeInfo* type = registry_.TypeOf(*c);
        if (!type || !type->IsA(link.component)) continue;
        if (!link.type->setRef(link.field, c.get()))
          Fail(link.path, fmt::format("component '{}' on '{}' is not a {}", link.component, link.target,
                                      TargetTypeName(*link.type)));
        return;
      }
      Fail(link.path, fmt::format("'{}' has no component '{}'", link.target, link.component));
    }
    for (const auto& c : target->Components())
      if (link.type->setRef(link.field, c.get())) return;
    Fail(link.path, fmt::format("'{}' has no {} component", link.target, TargetTypeName(*link.type)));
  }

  Engine& engine_;
  const TypeRegistry& registry_;
  StagedScene& out_;
  std::map<std::pair<AssetKind, std::string>, std::shared_ptr<Asset>> fileAssets_;
  std::vector<SceneObject*> sceneRoots_;
  std::vector<SceneObject*> prefabRoots_;
  std::vector<PendingLink> links_;
};

// Messages name the file as found under the assets folder ("scenes/Gameplay.json").
std::string DisplayName(const Engine& engine, const std::filesystem::path& file) {
  const auto& base = engine.AssetsDir();
  if (!base.empty()) {
    auto rel = file.lexically_normal().lexically_relative(base.lexically_normal());
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  }
  return file.generic_string();
}

}  // namespace

bool StageSceneFile(Engine& engine, const std::filesystem::path& file, StagedScene& out, std::string& error) {
  std::string text;
  std::string name = DisplayName(engine, file);
  if (std::string what = ReadText(file, kMaxSceneFileBytes, text); !what.empty()) {
    error = Message(name, "", what);
    return false;
  }
  return StageSceneText(engine, text, name, out, error);
}

bool StageSceneText(Engine& engine, const std::string& text, const std::string& fileName, StagedScene& out,
                    std::string& error) {
  Json doc;
  if (std::string bad = Parse(text, fileName, doc); !bad.empty()) {
    error = std::move(bad);
    return false;
  }
  // Built aside: on error the partly built objects are simply dropped (no callbacks ran).
  StagedScene staged;
  SceneReader reader(engine, staged);
  try {
    reader.Read(doc);
  } catch (const LoadError& e) {
    error = Message(fileName, e.path, e.what);
    return false;
  }
  reader.PublishAssets();
  for (auto& o : staged.objects) out.objects.push_back(std::move(o));
  for (auto& t : staged.templates) out.templates.push_back(std::move(t));
  return true;
}

bool ReadBuildList(const std::filesystem::path& file, std::vector<std::string>& names, std::string& error) {
  const std::string fileName = file.generic_string();
  std::string text;
  if (std::string what = ReadText(file, kMaxBuildListBytes, text); !what.empty()) {
    error = Message(fileName, "", what);
    return false;
  }
  Json doc;
  if (std::string bad = Parse(text, fileName, doc); !bad.empty()) {
    error = std::move(bad);
    return false;
  }
  std::vector<std::string> list;
  try {
    RequireObject(doc, "", "a JSON object {\"scenes\": [...]} at the top");
    RequireKeys(doc, "", {"scenes"}, "the build list");
    if (!doc.contains("scenes")) Fail("", "the build list has no \"scenes\"");
    const Json& scenes = doc["scenes"];
    if (!scenes.is_array()) Fail("scenes", "expected an array of scene names, found " + JsonKind(scenes));
    if (scenes.empty()) Fail("scenes", "expected at least one scene name, found an empty array");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      std::string p = Index("scenes", i);
      if (!scenes[i].is_string()) Fail(p, "expected a scene name, found " + JsonKind(scenes[i]));
      std::string n = scenes[i].get<std::string>();
      if (n.empty()) Fail(p, "expected a scene name, found \"\"");
      // Names become file names under assets/scenes: nothing that could leave that folder.
      if (n.find_first_of("/\\") != std::string::npos || n.front() == '.' ||
          n.find('\0') != std::string::npos)
        Fail(p, fmt::format("expected a plain scene name (no path separators, not starting with '.'), found '{}'", n));
      if (std::find(list.begin(), list.end(), n) != list.end()) Fail(p, fmt::format("scene '{}' is listed twice", n));
      list.push_back(std::move(n));
    }
  } catch (const LoadError& e) {
    error = Message(fileName, e.path, e.what);
    return false;
  }
  names = std::move(list);
  return true;
}

}  // namespace engine
