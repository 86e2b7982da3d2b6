// What is on the screen: labels, shown objects and pressable buttons. Depends on the
// engine's UI model only.
#include "app/autopilot/ScreenReading.h"

#include <cctype>

namespace app::autopilot {

// Reads the state of the UI without changing it. Callers gather candidates with PressableButtons,
// then choose among them by label or by bound operation; each search returns the first match, or
// null when there is none.
std::string Lower(std::string s) {
  // tolower is undefined for negative values, so a char goes through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string LabelOf(const engine::Button& button) {
  const auto* text = button.sceneObject().GetComponentInChildren<engine::Text>();
  // A button without a text component yields an empty label, which no non-empty word can match.
  return text ? text->text : std::string();
}

bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy() && !o->IsDestroyRequested(); }

std::vector<engine::Button*> PressableButtons(const engine::Engine& e, const engine::SceneObject* panel) {
  std::vector<engine::Button*> out;
  for (engine::Button* b : e.FindObjectsOfType<engine::Button>()) {
    if (!b->interactable || !b->enabled()) continue;
    const engine::SceneObject& o = b->sceneObject();
    // The panel may itself be the button, so it counts along with its descendants.
    if (panel && &o != panel && !o.IsDescendantOf(panel)) continue;
    out.push_back(b);
  }
  return out;
}

engine::Button* ButtonLabelled(const std::vector<engine::Button*>& buttons, std::initializer_list<const char*> words) {
  // Words form the outer loop, so an earlier word beats an earlier button: for "ok", "close", a
  // later OK wins over a first Close. Words must be lower case, since only the label is lowered.
  for (const char* w : words)
    for (engine::Button* b : buttons)
      if (Lower(LabelOf(*b)).find(w) != std::string::npos) return b;
  return nullptr;
}

engine::Button* ButtonDoing(const std::vector<engine::Button*>& buttons, const char* op) {
  for (engine::Button* b : buttons)
    for (const engine::Binding& binding : b->onClick)
      if (binding.op == op) return b;
  return nullptr;
}

// Operation and argument must match on the same binding, not on two bindings of one button.
engine::Button* ButtonDoing(const std::vector<engine::Button*>& buttons, const char* op, int arg) {
  for (engine::Button* b : buttons)
    for (const engine::Binding& binding : b->onClick)
      if (binding.op == op && binding.intArg == arg) return b;
  return nullptr;
}

}  // namespace app::autopilot
