// The objective line: composed from the running mission and what the player carries, by the
// items' own labels. Depends on the mission manager and the kit's pick-up and item labels.
#include "game/gameplay/ObjectiveHint.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/gameplay/MissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/fpkit/ItemLabel.h"

namespace {

// "RustyKey" -> "the rusty key": for an item whose object has no label.
std::string FromName(const std::string& name) {
  std::string out = "the ";
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The cast to unsigned char matters because isupper and tolower are undefined for negative
    // char values.
    const auto c = static_cast<unsigned char>(name[i]);
    // The i > 0 test stops a leading capital from adding a second space after "the ". Each later
    // capital starts a new word, so "TVKey" gives "the t v key".
    if (std::isupper(c) && i > 0) out += ' ';
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

std::string Capitalised(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // One part stands alone, two give "a and b", three give "a, b and c".
    if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
    out += parts[i];
  }
  return out;
}

// Returns a reference, so the fallback is static and outlives the call. An index outside the list
// yields an empty string, which Sentence then leaves out.
const std::string& At(const std::vector<std::string>& list, int index) {
  static const std::string none;
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : none;
}

std::string Sentence(std::string a, const std::string& b) {
  if (b.empty()) return a;
  return a.empty() ? b : std::move(a) + " " + b;
}

}  // namespace

void ObjectiveHint::Start() {
  if (!label) label = GetComponent<engine::Text>();
  if (!pickUp)
    if (engine::SceneObject* player = engine().FindWithTag("Player"))
      pickUp = player->GetComponentInChildren<engine::PickUpInteraction>();
}

std::string ObjectiveHint::Missing() const {
  const MissionManager* manager = MissionManager::instance.Get();
  const Mission* running = manager ? manager->CurrentMission() : nullptr;
  if (!running) return {};
  // Labels come from the items themselves; the same name twice reads as one with a count.
  const std::vector<engine::SceneObject*> things = engine().FindObjectsWithTag(engine::PickUpInteraction::kPickTag);
  // A vector rather than a map keeps the items in mission order.
  std::vector<std::pair<std::string, int>> wanted;
  for (const MissionItem& item : running->items) {
    if (item.collected) continue;
    std::string name;
    // The assignment inside the condition leaves name empty when a matching object has no label,
    // so the search goes on to the next object of that name.
    for (const engine::SceneObject* o : things)
      if (o->Name() == item.objectName && !(name = engine::ItemLabel::Of(*o)).empty()) break;
    if (name.empty()) name = FromName(item.objectName);
    // Grouping is by the words shown, not by objectName: two different objects both labelled "the
    // key" become "the key (2)".
    auto same = std::find_if(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == name; });
    if (same != wanted.end())
      ++same->second;
    else
      wanted.emplace_back(name, 1);
  }
  std::vector<std::string> parts;
  for (const auto& [text, count] : wanted) parts.push_back(count > 1 ? text + " (" + std::to_string(count) + ")" : text);
  return Joined(parts);
}

std::string ObjectiveHint::Compose() const {
  const MissionManager* manager = MissionManager::instance.Get();
  if (!manager) return {};
  const Mission* running = manager->CurrentMission();
  if (!running) return finalHint;
  const int index = manager->currentMissionIndex;
  const engine::SceneObject* carried = pickUp ? pickUp->Carried() : nullptr;
  if (carried) {
    std::string name = engine::ItemLabel::Of(*carried);
    if (name.empty()) name = FromName(carried->Name());
    // Same test as CheckObject, so the hint promises only what a delivery would accept; a spare of
    // an item already collected falls through to the refusal below.
    for (const MissionItem& item : running->items)
      if (!item.collected && item.objectName == carried->Name())
        return Sentence("Take " + name + " to the red circle", At(dropZoneHints, index)) + ".";
    return Capitalised(name) + " is not what the house wants. Drop it and find " + Missing() + ".";
  }
  const std::string missing = Missing();
  if (missing.empty()) return {};
  // The search hint follows a finished sentence, whereas a drop zone hint continues its sentence
  // and gets the full stop after it.
  return Sentence("Find " + missing + ".", At(searchHints, index));
}

void ObjectiveHint::Update() {
  const MissionManager* manager = MissionManager::instance.Get();
  // Without a manager this is -1, which still differs from the initial -2, so the first Update
  // gets past the comparison below.
  const int mission = manager ? manager->currentMissionIndex : -1;
  const int collected = manager ? manager->collectedCount : -1;
  const void* carried = pickUp ? pickUp->Carried() : nullptr;
  // Composing searches the tagged objects, so it runs only on a change; a label or hint edited on
  // its own shows at the next one.
  if (mission == shownMission_ && collected == shownCollected_ && carried == shownCarried_) return;
  shownMission_ = mission;
  shownCollected_ = collected;
  shownCarried_ = carried;
  if (engine::Text* text = label.Get()) {
    std::string hint = Compose();
    // An empty hint leaves the previous text standing.
    if (!hint.empty()) text->text = std::move(hint);
  }
}
