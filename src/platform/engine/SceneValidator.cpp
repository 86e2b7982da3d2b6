// The scene validator: runs every registered validator over staged objects, and checks the
// UI bindings found anywhere in component fields (target, component, operation, argument).
// Works on detached objects, so a scene can be checked without running any of it.
#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <array>
#include <string_view>

#include "platform/engine/SceneLoader.h"
#include "platform/engine/UI.h"

namespace engine {

namespace {

// Controls that pass their own value to bound operations: only those kinds fit.
struct DynamicArgRule {
  std::string_view type;
  std::string_view field;
  std::array<ArgKind, 2> allowed;
  std::string_view needs;
};
constexpr DynamicArgRule kDynamicArgRules[] = {
    {"Slider", "onValueChanged", {ArgKind::None, ArgKind::Float}, "a number or no argument"},
};

class BindingChecker {
 public:
  BindingChecker(const TypeRegistry& registry, ValidationReport& report) : registry_(registry), report_(report) {}

  void CheckComponent(const Component& c, const TypeInfo& type) {
    for (const TypeInfo* t : type.Chain())
      for (const FieldInfo& f : t->fields) {
        rule_ = nullptr;
        for (const auto& r : kDynamicArgRules)
          if (type.IsA(r.type) && f.name == r.field) rule_ = &r;
        component_ = &c;
        type_ = &type;
        // Fields are only read here; `address` wants a mutable owner.
        Walk(*f.type, f.address(const_cast<Component*>(&c)), f.name);
      }
  }

 private:
  void Walk(const FieldType& t, void* field, const std::string& path) {
    switch (t.kind) {
      case FieldKind::Array:
        for (std::size_t i = 0, n = t.size(field); i < n; ++i)
          Walk(*t.element, t.at(field, i), fmt::format("{}[{}]", path, i));
        break;
      case FieldKind::Record:
        if (t.cppType == std::type_index(typeid(Binding))) {
          Check(*static_cast<const Binding*>(field), path);
        } else if (const RecordInfo* rec = registry_.FindRecord(t.cppType)) {
          for (const FieldInfo& f : rec->fields) Walk(*f.type, f.address(field), path + "." + f.name);
        }
        break;
      default: break;
    }
  }

  void Check(const Binding& b, const std::string& path) {
    SceneObject* target = b.target.Get();
    if (!target) return Problem(path, fmt::format("the binding of '{}' has no target", b.op));
    if (b.component.empty()) return Problem(path, fmt::format("the binding of '{}' names no component type", b.op));
    if (!registry_.Find(b.component))
      return Problem(path, fmt::format("the binding names an unknown component type '{}'", b.component));
    // The same component the binding will call: the first whose type is (or derives from) it.
    const Component* callee = nullptr;
    const TypeInfo* calleeType = nullptr;
    for (const auto& c : target->Components()) {
      const TypeInfo* ct = registry_.TypeOf(*c);
      if (ct && ct->IsA(b.component)) {
        callee = c.get();
        calleeType = ct;
        break;
      }
    }
    if (!callee) return Problem(path, fmt::format("'{}' has no component '{}'", target->Path(), b.component));
    const OpInfo* op = calleeType->FindOp(b.op);
    if (!op) return Problem(path, fmt::format("{} on '{}' has no operation '{}'", b.component, target->Path(), b.op));
    if (rule_ && std::find(rule_->allowed.begin(), rule_->allowed.end(), op->arg) == rule_->allowed.end())
      Problem(path, fmt::format("{}.{} takes {}; {} bindings need an operation taking {}", b.component, b.op,
                                ArgKindName(op->arg), rule_->type, rule_->needs));
  }

  void Problem(const std::string& path, const std::string& what) {
    // Formatted here with the registry's type name: detached components have no type set yet.
    const std::string& scene = report_.scene;
    report_.Problem(fmt::format("{}{}{}: {}: {}: {}", scene, scene.empty() ? "" : ": ", component_->sceneObject().Path(),
                                type_->name, path, what));
  }

  const TypeRegistry& registry_;
  ValidationReport& report_;
  const Component* component_ = nullptr;
  const TypeInfo* type_ = nullptr;
  const DynamicArgRule* rule_ = nullptr;
};

void ValidateObject(const TypeRegistry& registry, const SceneObject& o, ValidationReport& report) {
  BindingChecker bindings(registry, report);
  for (const auto& c : o.Components()) {
    const TypeInfo* type = c->Type() ? c->Type() : registry.TypeOf(*c);
    if (!type) continue;
    for (const TypeInfo* t : type->Chain())
      for (const Validator& v : t->validators) {
        // One faulty check must not hide the problems the others find.
        try {
          v(*c, report);
        } catch (const std::exception& e) {
          report.Problem(fmt::format("{}{}{}: {}: the {} check failed: {}", report.scene, report.scene.empty() ? "" : ": ",
                                     o.Path(), type->name, t->name, e.what()));
        }
      }
    bindings.CheckComponent(*c, *type);
  }
}

}  // namespace

void ValidateStaged(Engine& engine, const StagedScene& staged, ValidationReport& report) {
  const TypeRegistry& registry = engine.registry();
  for (const auto& o : staged.objects) ValidateObject(registry, *o, report);
  for (const auto& o : staged.templates) ValidateObject(registry, *o, report);
}

}  // namespace engine
