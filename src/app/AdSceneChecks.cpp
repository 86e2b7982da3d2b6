// The ad checks over staged scenes. Draw order follows the UI's: canvases by sortOrder, then
// creation order, and inside a canvas parents before children in file order (a nested canvas
// draws on its own). Banner rectangles are the ad screen's: anchored at their spot on the
// 1280x720 reference canvas, which keeps its height and grows wider in a wider window, as
// every canvas with the same reference does; narrower windows scale each canvas by its own
// elements (the window's layout), which these checks cannot see, so they are left out.
#include "app/AdSceneChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <compare>
#include <map>
#include <set>
#include <utility>

#include "game/ads/Ads_Manager.h"
#include "game/placements/BannerAdz.h"
#include "game/placements/InapLoop.h"
#include "game/placements/MediumRectanglePlacement.h"
#include "game/placements/ShowBannerAds.h"
#include "platform/engine/UI.h"

namespace app {

namespace {

using engine::SceneObject;

// Judges the ad set-up of a staged scene without running it and writes what it finds to a
// validation report. CheckAdScreens makes one AdChecker, whose Run collects the parts of the ad
// breaks and then looks at the break panels, the no-ad notice, the buttons under ad rectangles and
// the coin buttons. The parts come first because the draw order check must tell them from the HUD.
// The two free functions below the class read a scene's ad spots and banner placements, and the
// cover check uses both.
constexpr const char* kCoinDoubling = "GetEnoughMoneyRewarded2x";
constexpr glm::vec2 kBannerReference{1280.f, 720.f};
// The windows checked: the reference shape and the widest the layout tests use.
constexpr glm::vec2 kWindows[] = {{1280.f, 720.f}, {1680.f, 720.f}};
constexpr float kTouchSlack = 0.01f;  // canvas units: edges that only touch do not cover

// The walk starts at the object itself, so an object counts as below itself. InBreak relies on
// this for a break panel's own element, and CheckNotice for a notice that is the manager's own
// object.
bool IsBelow(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (p == &root) return true;
  return false;
}

// The nearest canvas, which may sit on the object itself; null when there is none. Cover uses the
// result unchecked, so CheckCovers must drop buttons without a canvas first.
const SceneObject* CanvasOf(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (p->GetComponent<engine::Canvas>()) return p;
  return nullptr;
}

/// The outermost canvas the object draws in: nested canvases belong to it.
const SceneObject* RootCanvasOf(const SceneObject& o) {
  const SceneObject* root = nullptr;
  // The walk goes on to the top and overwrites the result at each canvas it meets, so the last one
  // kept is the outermost.
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (p->GetComponent<engine::Canvas>()) root = p;
  return root;
}

bool Overlap(glm::vec4 a, glm::vec4 b) {
  // Rectangles are {x, y, width, height}. They must overlap by more than the slack on both axes:
  // one that spans 0 to 100 and one that starts at 100 do not, since 100.01 < 100 is false.
  return a.x + kTouchSlack < b.x + b.z && b.x + kTouchSlack < a.x + a.z && a.y + kTouchSlack < b.y + b.w &&
         b.y + kTouchSlack < a.y + a.w;
}

std::string Size(const services::BannerSize& s) { return fmt::format("{:g}x{:g}", s.width, s.height); }

/// Where an element is drawn and where it sits in the drawing order.
struct DrawKey {
  int sortOrder = 0;
  std::size_t canvas = 0;  // the canvas object's creation index
  std::size_t order = 0;   // parents before children inside that canvas
  // The defaulted comparison takes the fields in the order they are declared, so {0, 5, 9} draws
  // before {1, 2, 0}. Reordering the fields would change the drawing order the checks assume.
  auto operator<=>(const DrawKey&) const = default;
};

class AdChecker {
 public:
  AdChecker(engine::Engine& engine, const engine::StagedScene& staged, const AdBuildFacts& build,
            engine::ValidationReport& report)
      : registry_(engine.registry()), staged_(staged), build_(build), report_(report) {
    // The position in the staged list stands for creation order, which settles the order of
    // canvases with equal sortOrder.
    for (std::size_t i = 0; i < staged_.objects.size(); ++i) created_[staged_.objects[i].get()] = i;
  }

  void Run() {
    // Two passes: a panel of one loop may lie under the overlay of another, so the break parts of
    // all loops must be known before the first loop is checked.
    std::vector<const InapLoop*> loops;
    for (const auto& o : staged_.objects)
      for (const InapLoop* loop : o->GetComponents<InapLoop>()) {
        loops.push_back(loop);
        for (const auto& panel : loop->inappanels)
          if (panel) breakParts_.push_back(panel.Get());
        if (loop->adbreak) breakParts_.push_back(loop->adbreak.Get());
      }
    for (const InapLoop* loop : loops) CheckLoop(*loop);
    CheckNotice();
    CheckCovers();
    // Templates are searched for coin buttons alone; the other checks look at the staged objects
    // only.
    for (const auto* list : {&staged_.objects, &staged_.templates})
      for (const auto& o : *list) CheckCoinButtons(*o);
  }

 private:
  void Problem(const engine::Component& c, const std::string& what) {
    const engine::TypeInfo* type = registry_.TypeOf(c);
    report_.Problem(fmt::format("{}{}{}: {}: {}", report_.scene, report_.scene.empty() ? "" : ": ",
                                c.sceneObject().Path(), type ? type->name : std::string("?"), what));
  }

  // --- The gameplay ad break ---

  void CheckLoop(const InapLoop& loop) {
    // With no panels there is nothing further to check, so this one problem stands for the whole
    // loop.
    if (loop.inappanels.empty())
      return Problem(loop, "inappanels is empty: a break has no panel to show and nothing to close it with");
    for (std::size_t i = 0; i < loop.inappanels.size(); ++i) {
      const SceneObject* panel = loop.inappanels[i].Get();
      const std::string name = fmt::format("inappanels[{}]", i);
      if (!panel) {
        Problem(loop, name + " is not set: a break could pick it and show nothing");
        continue;
      }
      const std::string label = fmt::format("{} '{}'", name, panel->Path());
      CheckPanelOrder(loop, *panel, label);
      // Both operations are required: a panel with a button for just one of them still gets a
      // problem for the other.
      for (const char* op : {"InapCross", "Cross"})
        if (!HasCloseControl(loop, *panel, op))
          Problem(loop, fmt::format("{} has no shown, interactable button bound to InapLoop.{} on '{}': the player "
                                    "cannot end the break that way",
                                    label, op, loop.sceneObject().Path()));
    }
  }

  void CheckPanelOrder(const InapLoop& loop, const SceneObject& panel, const std::string& label) {
    const SceneObject* root = RootCanvasOf(panel);
    if (!root) return Problem(loop, label + " is not on a canvas: it is never drawn");
    std::map<const SceneObject*, DrawKey> keys;
    // The whole outermost canvas is numbered, not just the panel's own, because an element on a
    // nested canvas can also draw over the panel.
    Number(*root, *root, DrawKey{}, keys);
    const DrawKey mine = keys.at(&panel);
    const SceneObject* top = nullptr;
    DrawKey topKey;
    for (const auto& [o, key] : keys) {
      // Ancestors of the panel are passed over even when they draw later, as they can when the
      // panel sits on a nested canvas with a lower sortOrder. The panel's own children draw after
      // it too, but InBreak takes them out.
      if (!o->GetComponent<engine::UIElement>() || key <= mine || IsBelow(panel, *o) || InBreak(*o)) continue;
      // The map is ordered by address, so the keys are compared to find the topmost element; one
      // problem per panel names that one.
      if (!top || topKey < key) {
        top = o;
        topKey = key;
      }
    }
    if (top)
      Problem(loop, fmt::format("{} draws below '{}' of its canvas '{}': the HUD covers the ad break; the break "
                                "panels go after every HUD panel",
                                label, top->Path(), root->Path()));
  }

  /// Numbers `o` and what lies below it in drawing order; a nested canvas starts its own count.
  void Number(const SceneObject& o, const SceneObject& canvas, DrawKey key,
              std::map<const SceneObject*, DrawKey>& keys) {
    // The first call passes the root as its own canvas, and the still empty map lets it through to
    // set the starting key. Below it, an object with a canvas always differs from the canvas it
    // was reached from.
    if (const auto* c = o.GetComponent<engine::Canvas>(); c && (&o != &canvas || keys.empty())) {
      key = {c->sortOrder, created_.count(&o) ? created_.at(&o) : 0, 0};
      // Starting again from zero matters because several panels can share a canvas, and each
      // panel's check numbers that canvas anew.
      counters_[&o] = 0;
      keys[&o] = key;
      for (const SceneObject* child : o.Children()) Number(*child, o, key, keys);
      return;
    }
    // Depth first, parent before children: a canvas holding A (with child A1) and then B gives the
    // canvas 0, A 1, A1 2 and B 3. A nested canvas takes no number from the outer count.
    key.order = ++counters_[&canvas];
    keys[&o] = key;
    for (const SceneObject* child : o.Children()) Number(*child, canvas, key, keys);
  }

  /// Part of an ad break (a break panel or a countdown's overlay), not of the HUD.
  bool InBreak(const SceneObject& o) const {
    return std::any_of(breakParts_.begin(), breakParts_.end(), [&](const SceneObject* p) { return IsBelow(o, *p); });
  }

  static bool HasCloseControl(const InapLoop& loop, const SceneObject& panel, const char* op) {
    // Switched-off objects are walked too and refused later by ShownWith. The order of the walk
    // does not matter, since one matching button is enough.
    std::vector<const SceneObject*> stack{&panel};
    while (!stack.empty()) {
      const SceneObject* o = stack.back();
      stack.pop_back();
      for (const SceneObject* child : o->Children()) stack.push_back(child);
      for (const engine::Button* b : o->GetComponents<engine::Button>()) {
        if (!b->enabled() || !b->interactable || !ShownWith(*o, panel)) continue;
        // The operation, the component name and the target object must all match, so a button that
        // closes another object's loop does not count for this one.
        for (const engine::Binding& binding : b->onClick)
          if (binding.op == op && binding.component == "InapLoop" && binding.target.Get() == &loop.sceneObject())
            return true;
      }
    }
    return false;
  }

  /// Shown whenever the panel is: nothing between it and the panel is switched off.
  static bool ShownWith(const SceneObject& o, const SceneObject& panel) {
    // The walk stops short of the panel, so a panel that is itself switched off in the scene does
    // not fail its buttons.
    for (const SceneObject* p = &o; p && p != &panel; p = p->Parent())
      if (!p->ActiveSelf()) return false;
    return true;
  }

  // --- The no-ad notice ---

  void CheckNotice() {
    // A scene without a manager has no notice to check. Otherwise the tests run from unset, to the
    // wrong tree, to no canvas, and at most one problem comes out.
    const Ads_Manager* manager = FirstManager(staged_);
    if (!manager) return;
    const SceneObject* notice = manager->NoAdLoaded.Get();
    if (!notice)
      return Problem(*manager,
                     "NoAdLoaded is not set: a rewarded video asked for with none ready tells the player "
                     "nothing");
    if (!IsBelow(*notice, manager->sceneObject()))
      return Problem(*manager, fmt::format("NoAdLoaded '{}' is not on the manager's own object tree '{}': only that "
                                           "tree survives scene loads, so the notice is gone after the first one",
                                           notice->Path(), manager->sceneObject().Path()));
    if (!CanvasOf(*notice))
      Problem(*manager, fmt::format("NoAdLoaded '{}' is not on a canvas: the notice is never drawn", notice->Path()));
  }

 public:
  // The first manager in staged order wins and later ones are ignored. Public because
  // ManagerAdSpots uses it from outside the class.
  static const Ads_Manager* FirstManager(const engine::StagedScene& staged) {
    for (const auto& o : staged.objects)
      if (const auto* m = o->GetComponent<Ads_Manager>()) return m;
    return nullptr;
  }

 private:
  // --- Banners and the medium rectangle over buttons ---

  void CheckCovers() {
    std::vector<AdSpot> spots = build_.spots;
    for (AdSpot& own : ManagerAdSpots(staged_)) {
      // Spots are compared by kind, place and size, not by their wording, so a manager's spot that
      // the build already lists is not checked twice under another name.
      const bool known = std::any_of(spots.begin(), spots.end(), [&](const AdSpot& s) {
        return s.banner == own.banner && s.spot == own.spot && s.size == own.size;
      });
      if (!known) spots.push_back(std::move(own));
    }
    if (spots.empty()) return;

    std::vector<const engine::Button*> buttons;
    std::vector<const engine::Button*> standing;  // on no panel: on screen whatever panel is open
    for (const auto& o : staged_.objects)
      for (const engine::Button* b : o->GetComponents<engine::Button>()) {
        // Keeps Cover from following a null canvas.
        if (!CanvasOf(*o)) continue;
        buttons.push_back(b);
        if (Standing(*o)) standing.push_back(b);
      }

    for (const auto& o : staged_.objects)
      for (const auto& c : o->Components()) {
        const bool banner = dynamic_cast<const ShowBannerAds*>(c.get()) || dynamic_cast<const BannerAdz*>(c.get());
        const bool mrec = dynamic_cast<const MediumRectanglePlacement*>(c.get()) != nullptr;
        if (!banner && !mrec) continue;
        const engine::TypeInfo* type = registry_.TypeOf(*c);
        const std::string why = fmt::format("shown by {} on '{}'", type ? type->name : "a placement", o->Path());
        // A placement is held against the buttons below its own object and against the standing
        // ones, which can be on screen with it. Buttons on other panels are left alone.
        for (const engine::Button* b : buttons)
          if (IsBelow(b->sceneObject(), *o) || std::find(standing.begin(), standing.end(), b) != standing.end())
            for (const AdSpot& s : spots)
              if (s.banner == banner) Cover(*b, s, why);
      }
    // This runs after the placements so that a button already reported there keeps the message
    // naming its placement; reported_ stops the second report.
    if (build_.bannersShown || CarriesBannerPlacement(staged_))
      for (const engine::Button* b : standing)
        for (const AdSpot& s : spots)
          if (s.banner) Cover(*b, s, "which stays up after the screen that asked for it");
  }

  static bool Standing(const SceneObject& o) {
    // Starts at the parent, so the button's own element does not count. A button directly under
    // its canvas stands; one under a panel with a UIElement does not.
    for (const SceneObject* p = o.Parent(); p && !p->GetComponent<engine::Canvas>(); p = p->Parent())
      if (p->GetComponent<engine::UIElement>()) return false;
    return true;
  }

  void Cover(const engine::Button& button, const AdSpot& spot, const std::string& why) {
    // The reason is not part of the key, so a button and a spot give one problem however many
    // placements show that spot.
    if (!reported_.insert({&button, spot.what}).second) return;
    const engine::Canvas* canvas = CanvasOf(button.sceneObject())->GetComponent<engine::Canvas>();
    const glm::vec2 reference = canvas->referenceSize;
    if (!(reference.x > 0.f && reference.y > 0.f)) return;
    for (const glm::vec2 window : kWindows) {
      // Only where the canvas keeps its reference height: the window at least as wide as it.
      if (window.x * reference.y < window.y * reference.x) continue;
      // The button's rectangle is asked for in canvas units and scaled back to pixels. With a
      // 1920x1080 reference in a 1680x720 window the scale is 2/3 and the canvas 2520x1080.
      const float scale = window.y / reference.y;
      const glm::vec4 r = button.CanvasRect(window / scale);
      const glm::vec4 at{r.x * scale, r.y * scale, r.z * scale, r.w * scale};
      if (Overlap(at, BannerRect(spot, window))) {
        Problem(button, fmt::format("{} at {} ({}) covers it on a {:g}x{:g} screen, {}", spot.what,
                                    services::BannerSpotName(spot.spot), Size(spot.size), window.x, window.y, why));
        return;
      }
    }
    // No window showed an overlap, so the pair is released; the set is left to hold back repeats
    // of a reported one.
    reported_.erase({&button, spot.what});
  }

  /// In window pixels, origin bottom-left.
  static glm::vec4 BannerRect(const AdSpot& spot, glm::vec2 window) {
    const float scale = std::min(window.x / kBannerReference.x, window.y / kBannerReference.y);
    const glm::vec2 canvas = window / scale;
    const glm::vec2 size{spot.size.width == services::BannerSize::kFullWidth ? kBannerReference.x : spot.size.width,
                         spot.size.height};
    const glm::vec2 anchor = services::BannerSpotAnchor(spot.spot);
    // The anchor picks the same relative point on the canvas and on the ad. A 320x50 ad anchored
    // at {0.5, 0} on a 1680x720 canvas starts at x = 840 - 160 = 680, y = 0.
    const glm::vec2 origin = anchor * canvas - anchor * size;
    return {origin.x * scale, origin.y * scale, size.x * scale, size.y * scale};
  }

  // --- Coins ---

  void CheckCoinButtons(const SceneObject& o) {
    // Matches the operation alone, whatever component it is bound to, and includes disabled
    // buttons. Each matching binding is its own problem, with its index in the message.
    for (const engine::Button* b : o.GetComponents<engine::Button>())
      for (std::size_t i = 0; i < b->onClick.size(); ++i)
        if (b->onClick[i].op == kCoinDoubling)
          Problem(*b, fmt::format("onClick[{}] calls {}.{}: coins are doubled only by a watched rewarded video (bind "
                                  "RewardedLoadingAds.setvalue with 15)",
                                  i, b->onClick[i].component, kCoinDoubling));
  }

  const engine::TypeRegistry& registry_;
  const engine::StagedScene& staged_;
  const AdBuildFacts& build_;
  engine::ValidationReport& report_;
  std::map<const SceneObject*, std::size_t> created_;
  // The last order number given out on each canvas, used by Number.
  std::map<const SceneObject*, std::size_t> counters_;
  std::vector<const SceneObject*> breakParts_;
  std::set<std::pair<const engine::Button*, std::string>> reported_;
};

}  // namespace

std::vector<AdSpot> ManagerAdSpots(const engine::StagedScene& staged) {
  const Ads_Manager* m = AdChecker::FirstManager(staged);
  if (!m) return {};
  // Only the positions come from the manager; the sizes are fixed here. The wording is also part
  // of the key in reported_, so two spots with the same text would hide one another.
  return {
      {"the banner (Ads_Manager._BannerPosition)", true, services::BannerSpotOf(m->_BannerPosition),
       services::BannerSize::Banner()},
      {"the second banner (Ads_Manager._BannerPosition2)", true, services::BannerSpotOf(m->_BannerPosition2),
       services::BannerSize::Banner()},
      {"the medium rectangle (Ads_Manager._MRecPosition)", false, services::BannerSpotOf(m->_MRecPosition),
       services::BannerSize::MediumRectangle()},
  };
}

bool CarriesBannerPlacement(const engine::StagedScene& staged) {
  // Medium rectangle placements do not count here, and neither do templates.
  return std::any_of(staged.objects.begin(), staged.objects.end(), [](const auto& o) {
    return o->template GetComponent<ShowBannerAds>() || o->template GetComponent<BannerAdz>();
  });
}

void CheckAdScreens(engine::Engine& engine, const engine::StagedScene& staged, const AdBuildFacts& build,
                    engine::ValidationReport& report) {
  // The checker keeps references to its arguments and gathers state as it runs, so it is made for
  // this one call and dropped.
  AdChecker(engine, staged, build, report).Run();
}

}  // namespace app
