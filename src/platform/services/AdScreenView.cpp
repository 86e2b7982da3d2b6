// The ad screen's canvases, built from engine UI on first use: the full-screen ad (dim panel,
// card with "Test ad", the network and format, countdown; the close control top right) and
// the banners' labelled rectangles. Depends on the engine's UI model only.
#include "platform/services/AdScreenView.h"

#include <fmt/format.h>

#include <string_view>

namespace services {

namespace {

// The only see-through colour here: at 0.92 alpha a trace of the suspended game still shows behind
// the ad.
constexpr glm::vec4 kDim{0.02f, 0.02f, 0.03f, 0.92f};
constexpr glm::vec4 kCard{0.15f, 0.15f, 0.19f, 1.f};
constexpr glm::vec4 kInk{0.95f, 0.95f, 0.97f, 1.f};
constexpr glm::vec4 kSoftInk{0.75f, 0.76f, 0.8f, 1.f};
constexpr glm::vec4 kControl{0.93f, 0.93f, 0.95f, 1.f};
constexpr glm::vec4 kControlInk{0.08f, 0.08f, 0.1f, 1.f};
constexpr glm::vec4 kBanner{0.86f, 0.87f, 0.84f, 1.f};
constexpr glm::vec4 kBannerInk{0.12f, 0.12f, 0.14f, 1.f};
// Both canvases use this reference size, so the positions and sizes below are in its units. A
// full-width banner takes its width from x.
constexpr glm::vec2 kReference{1280.f, 720.f};

std::shared_ptr<const engine::Sprite> Rounded() {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "ad control";
  sprite->shape = "rounded";
  return sprite;
}

// An element laid out like the model does: anchored, pivoted, offset, sized.
template <class T>
T* Place(T* e, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  e->anchor = anchor;
  e->pivot = pivot;
  e->position = position;
  e->size = size;
  return e;
}

// The text is centred on its parent and `position` counts from there, positive y upwards. The
// scene object owns the returned component; the view keeps it in a Ref, which has to be checked
// before use.
engine::Text* AddText(engine::Engine& engine, engine::SceneObject& parent, std::string name, std::string text,
                      float fontSize, glm::vec4 color, glm::vec2 position, glm::vec2 size) {
  engine::SceneObject& o = engine.CreateObject(std::move(name), &parent);
  auto* t = Place(o.AddComponent<engine::Text>(), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

engine::SceneObject& AddCanvas(engine::Engine& engine, std::string name, int sortOrder) {
  engine::SceneObject& root = engine.CreateObject(std::move(name));
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->referenceSize = kReference;
  canvas->sortOrder = sortOrder;
  // Without this a scene load could remove the canvas under a shown ad, leaving AdScreen
  // suspending the game with no close control to end it.
  engine.DontDestroyOnLoad(&root);
  return root;
}

}  // namespace

AdScreenView::AdScreenView(engine::Engine& engine, std::function<void()> onClose)
    : engine_(engine), onClose_(std::move(onClose)) {}

// The objects are switched off first because Destroy only takes effect in a later phase, and they
// would be drawn until then. A root that was never built, or is already gone, reads as null and is
// passed over.
AdScreenView::~AdScreenView() {
  for (engine::SceneObject* root : {fullRoot_.Get(), bannerRoot_.Get()})
    if (root) {
      root->SetActive(false);
      engine_.Destroy(root);
    }
}

// ---------------------------------------------------------------------------------------
// Full-screen ad

void AdScreenView::BuildFullScreen() {
  engine::SceneObject& root = AddCanvas(engine_, "Full-screen ad", kFullScreenSortOrder);
  fullRoot_ = &root;

  engine::SceneObject& panel = engine_.CreateObject("Panel", &root);
  auto* dim = panel.AddComponent<engine::Image>();
  dim->stretch = true;
  dim->color = kDim;  // raycast target: a press anywhere on the ad stays on the ad

  engine::SceneObject& card = engine_.CreateObject("Card", &root);
  // The rows are stacked by hand around the card's centre: the title spans y 40 to 150, the format
  // line -20 to 40 and the countdown -125 to -65, within the card's half height of 190. Changing a
  // height or offset means checking its neighbours.
  auto* cardImage = Place(card.AddComponent<engine::Image>(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 380.f});
  cardImage->color = kCard;
  cardImage->sprite = Rounded();
  AddText(engine_, card, "Title", "Test ad", 76.f, kInk, {0.f, 95.f}, {720.f, 110.f});
  what_ = AddText(engine_, card, "What", "", 34.f, kSoftInk, {0.f, 10.f}, {720.f, 60.f});
  countdown_ = AddText(engine_, card, "Countdown", "", 30.f, kInk, {0.f, -95.f}, {720.f, 60.f});

  engine::SceneObject& close = engine_.CreateObject("Close", &root);
  // The corner serves as anchor and pivot, so the inset moves the control's own top right corner:
  // it covers x 1048 to 1248 and y 616 to 688.
  const glm::vec2 corner{1.f, 1.f}, inset{-32.f, -32.f}, size{200.f, 72.f};
  auto* face = Place(close.AddComponent<engine::Image>(), corner, corner, inset, size);
  face->color = kControl;
  face->sprite = Rounded();
  // Same rectangle as the face above; keep the two equal, or the clickable area no longer matches
  // what is drawn.
  auto* button = Place(close.AddComponent<engine::Button>(), corner, corner, inset, size);
  // The listener may outlive this view in a button not yet removed: it checks first.
  button->listeners.push_back([this, life = std::weak_ptr<int>(life_)] {
    // The order of the tests matters: onClose_ is a member, so it may be read only once the life
    // token shows that the view still exists.
    if (!life.expired() && onClose_) onClose_();
  });
  close_ = button;
  engine::SceneObject& label = engine_.CreateObject("Label", &close);
  auto* text = label.AddComponent<engine::Text>();
  text->stretch = true;
  text->fontSize = 32.f;
  text->color = kControlInk;
  text->raycastTarget = false;
  closeLabel_ = text;
}

void AdScreenView::OpenFullScreen(const FullScreenPresentation& p) {
  // The canvas is built once and reused for later ads. If even one part has gone, the whole tree
  // is rebuilt, so the references always belong to the same canvas.
  if (!fullRoot_ || !what_ || !countdown_ || !close_ || !closeLabel_) {
    if (engine::SceneObject* stale = fullRoot_.Get()) engine_.Destroy(stale);
    BuildFullScreen();
  }
  const std::string_view format = FullScreenAdFormatName(p.format);
  // Gives "mediation network - rewarded video", or just "rewarded video" when the network is
  // empty.
  what_->text = p.network.empty() ? std::string(format) : fmt::format("{} - {}", p.network, format);
  // What the last ad left behind, such as "Reward earned" and a visible close control, is cleared
  // before the root is switched on again.
  countdown_->text.clear();
  close_->sceneObject().SetActive(false);
  fullRoot_->SetActive(true);
}

void AdScreenView::SetCountdown(const std::string& text) {
  if (countdown_) countdown_->text = text;
}

// May be called twice for one ad: a rewarded one shows "Skip" first, and the end of its countdown
// relabels the same button "Close".
void AdScreenView::ShowCloseControl(const std::string& label) {
  if (!close_ || !closeLabel_) return;
  closeLabel_->text = label;
  close_->sceneObject().SetActive(true);
}

// Only the root is switched off; the close button keeps its own active flag until the next
// OpenFullScreen resets it.
void AdScreenView::CloseFullScreen() {
  if (engine::SceneObject* root = fullRoot_.Get()) root->SetActive(false);
}

engine::Button* AdScreenView::CloseControl() const {
  engine::Button* b = close_.Get();
  // Asks for the whole hierarchy because after CloseFullScreen the button itself is still active
  // under an inactive root.
  return b && b->sceneObject().ActiveInHierarchy() ? b : nullptr;
}

engine::SceneObject* AdScreenView::FullScreenRoot() const {
  engine::SceneObject* root = fullRoot_.Get();
  return root && root->ActiveSelf() ? root : nullptr;
}

// ---------------------------------------------------------------------------------------
// Banners

engine::SceneObject& AdScreenView::BannerCanvas() {
  if (!bannerRoot_) bannerRoot_ = &AddCanvas(engine_, "Ad banners", kBannerSortOrder);
  return *bannerRoot_;
}

// Place, size, font and visibility are applied afresh on every call, so showing, moving and hiding
// all come through here.
void AdScreenView::DrawBanner(const std::string& id, BannerSpot spot, BannerSize size, bool shown) {
  // Null for a new id and also for a banner whose object has gone; either way a new one is made
  // and takes over the map entry.
  engine::Image* image = Banner(id);
  if (!image) {
    if (!shown) return;  // nothing to hide
    engine::SceneObject& o = engine_.CreateObject("Banner " + id, &BannerCanvas());
    image = o.AddComponent<engine::Image>();
    image->color = kBanner;
    image->raycastTarget = false;  // drawn only: a press goes to what lies below
    engine::SceneObject& label = engine_.CreateObject("Label", &o);
    auto* text = label.AddComponent<engine::Text>();
    text->stretch = true;
    text->text = "Test ad";
    text->color = kBannerInk;
    text->raycastTarget = false;
    banners_[id] = image;
  }
  const glm::vec2 at = BannerSpotAnchor(spot);
  // Adaptive(), {0, 50}, becomes 1280 x 50.
  const float width = size.width == BannerSize::kFullWidth ? kReference.x : size.width;
  Place(image, at, at, {0.f, 0.f}, {width, size.height});
  // The label is half the banner's height within 14 to 44: a height of 50 gives 25, while 250
  // would give 125 and is held at 44.
  if (auto* text = image->sceneObject().GetComponentInChildren<engine::Text>(true))
    text->fontSize = std::clamp(size.height * 0.5f, 14.f, 44.f);
  image->sceneObject().SetActive(shown);
}

// A hidden banner is still returned, so callers that need a visible one, like
// AdScreen::BannerRect, test for that themselves.
engine::Image* AdScreenView::Banner(const std::string& id) const {
  auto it = banners_.find(id);
  return it == banners_.end() ? nullptr : it->second.Get();
}

}  // namespace services
