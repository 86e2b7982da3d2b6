// The frame loop and object bookkeeping: lifecycle dispatch, deferred destruction and scene
// changes, frame tasks and delayed calls. Depends on every engine service it owns.
#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "BuildConfig.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

namespace {
// Waits and delayed calls compare clocks summed from float deltas; a small tolerance keeps
// "1 second at 60 frames per second" at 60 frames instead of 61.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct Engine::TaskEntry {
  std::uint64_t id = 0;
  FrameTask::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  WaitKind wait = WaitKind::None;
  std::shared_ptr<const CompletionFlag> completion;
  double due = 0.0;
  std::uint64_t waitFrame = 0;
  bool running = false;
  bool dead = false;
};

struct Engine::InvokeEntry {
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  std::string op;
  double due = 0.0;
  std::uint64_t seq = 0;
  bool dead = false;
};

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  object_pool::KeepHeapPages();
  if (config_.assetsDir.empty()) config_.assetsDir = HV_DEFAULT_ASSETS_DIR;
  log_ = std::make_unique<Log>();
  if (config_.consoleLog) log_->AddSink(std::make_shared<ConsoleSink>());
  for (const auto& sink : config_.logSinks) log_->AddSink(sink);
  OpenPrefs();
  device_ = std::make_unique<Device>(*log_);
  random_ = std::make_unique<Random>(config_.seed);
  settings_ = std::make_unique<Settings>(*log_);
  LoadSettings();
  SetUpClock();
  registry_ = std::make_unique<TypeRegistry>();
  assets_ = std::make_unique<AssetStore>();
  physics_ = std::make_unique<Physics>(*this);
  navigation_ = std::make_unique<Navigation>(*this);
  audio_ = std::make_unique<AudioSystem>();
  scenes_.engine_ = this;
  RegisterEngineTypes(*registry_);
  for (const auto& m : config_.modules) m(*registry_);
  registry_->Resolve();
  registry_->RunResets();
  if (config_.loadBuildList) LoadBuildList();
}

Engine::~Engine() {
  // From here on posts are dropped; queued work never runs.
  poster_.Close();
  // Tear down without callbacks: components may not reach a half-destroyed engine.
  for (auto& t : tasks_)
    if (!t.dead && t.handle) t.handle.destroy();
  tasks_.clear();
  invokes_.clear();
  components_.clear();
  typeLists_.clear();
  lastTagList_ = nullptr;
  tagged_.clear();
  lateUpdaters_.clear();
  for (auto& o : objects_) o->MarkRemoved();
  objects_.clear();
  // Last: the services' worker threads end here, their posts already dropped; then the
  // overlay they may have been drawing on.
  services_.reset();
  overlay_.reset();
}

void Engine::OpenPrefs() {
  prefs_ = std::make_unique<Prefs>(config_.dataDir.empty() ? std::filesystem::path{} : config_.dataDir / "prefs.json",
                                   *log_);
  prefs_->Load();
}

void Engine::UseDataDir(std::filesystem::path dir) {
  config_.dataDir = std::move(dir);
  OpenPrefs();
}

// A settings file named on purpose must exist; the shipped one is optional (tests, tools).
void Engine::LoadSettings() {
  if (!config_.settingsFile.empty()) {
    settings_->Load(config_.settingsFile);
    return;
  }
  auto file = config_.assetsDir / "settings" / "build.json";
  if (std::filesystem::exists(file)) settings_->Load(file);
}

// Frame time starts at the build's "clock.start", so headless runs repeat.
void Engine::SetUpClock() {
  clock_ = std::make_unique<Clock>(ClockStartFrom(*settings_, *log_));
  if (settings_->Has("clock.localOffsetMinutes"))
    clock_->SetLocalOffset(TimeSpan::FromMinutes(settings_->GetInt("clock.localOffsetMinutes")));
}

void Engine::LoadBuildList() {
  auto file = config_.assetsDir / "scenes" / "build.json";
  if (!std::filesystem::exists(file)) return;
  std::vector<std::string> names;
  std::string error;
  if (ReadBuildList(file, names, error))
    scenes_.SetBuildList(std::move(names));
  else
    log_->Error(error);
}

// ---------------------------------------------------------------------------------------
// The frame

void Engine::Step(float realDeltaSeconds) {
  ++time_.frameCount_;
  phase_ = FramePhase::SceneChange;
  PhaseSceneChange();
  phase_ = FramePhase::PostedWork;
  PhasePostedWork();
  // A delta that is not finite would poison every clock for good; like a negative one it counts as 0.
  const float real = std::isfinite(realDeltaSeconds) ? std::clamp(realDeltaSeconds, 0.f, Time::kMaxDelta) : 0.f;
  phase_ = FramePhase::Overlay;
  if (PhaseOverlay(real)) {
    EndFrame();  // suspended: the game's phases and clocks stand still
    return;
  }

  phase_ = FramePhase::Time;
  time_.unscaledDeltaTime_ = real;
  time_.deltaTime_ = real * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  time_.unscaledTime_ += real;

  phase_ = FramePhase::Start;
  PhaseStart();

  phase_ = FramePhase::Triggers;
  if (time_.deltaTime_ > 0.f) physics_->TriggerPhase();

  phase_ = FramePhase::Update;
  PhaseUpdate();

  phase_ = FramePhase::DelayedCalls;
  PhaseDelayedCalls();
  phase_ = FramePhase::Tasks;
  PhaseTasks();
  phase_ = FramePhase::LateUpdate;
  PhaseLateUpdate();
  phase_ = FramePhase::Destruction;
  PhaseDestruction();
  EndFrame();
}

void Engine::EndFrame() {
  CompactLists();
  clock_->OnFrame();
  phase_ = FramePhase::Idle;
}

// A full-screen overlay is another screen, as on a phone: while it is up the game stands
// still and has lost focus; focus comes back in the first frame after it closes.
bool Engine::PhaseOverlay(float realDelta) {
  time_.realDeltaTime_ = realDelta;
  time_.realTime_ += realDelta;
  const std::shared_ptr<FrameOverlay> overlay = overlay_;  // it may replace itself
  const bool was = suspended_;
  if (overlay) overlay->OverlayUpdate(realDelta);
  suspended_ = overlay && overlay->SuspendsGame();
  if (suspended_) time_.deltaTime_ = time_.unscaledDeltaTime_ = 0.f;
  if (suspended_ != was && appFocused_) DeliverFocus(!suspended_);
  return suspended_;
}

// The update list holds exactly the components that are started, enabled and on an active
// object, in creation order, so the hottest loop of the frame tests one pointer per entry.
// Components stopping mid-phase leave a hole at once; ones becoming runnable are appended
// and run from the next Update phase; order is restored before the phase begins.
void Engine::AddUpdater(Component& c) {
  if (c.updateSlot_ >= 0) return;
  // A class that keeps the empty Update has nothing to call: most of a level's components
  // (colliders, renderers, sounds) stay out of the walk.
  if (c.typeExact_ && !c.type_->updates) return;
  if (!updaters_.empty() && updaters_.back() && updaters_.back()->serial_ > c.serial_) updatersUnordered_ = true;
  c.updateSlot_ = static_cast<std::int64_t>(updaters_.size());
  updaters_.push_back(&c);
}

void Engine::RemoveUpdater(Component& c) {
  if (c.updateSlot_ < 0) return;
  updaters_[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
  c.updateSlot_ = -1;
  updaterHoles_ = true;
}

void Engine::TidyUpdaters() {
  if (!updaterHoles_ && !updatersUnordered_) return;
  updaters_.erase(std::remove(updaters_.begin(), updaters_.end(), nullptr), updaters_.end());
  if (updatersUnordered_)
    std::sort(updaters_.begin(), updaters_.end(), [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
  for (std::size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateSlot_ = static_cast<std::int64_t>(i);
  updaterHoles_ = false;
  updatersUnordered_ = false;
}

void Engine::PhaseUpdate() {
  TidyUpdaters();
  // Fetching a few entries ahead hides most of the memory latency of the walk.
  constexpr std::size_t kPrefetchAhead = 32;
  for (std::size_t i = 0, n = updaters_.size(); i < n; ++i) {
    // Re-read data() each time: an Update may append to (and so reallocate) the list.
    Component* const* list = updaters_.data();
    if (i + kPrefetchAhead < n) __builtin_prefetch(list[i + kPrefetchAhead]);
    if (Component* c = list[i]) c->Update();
  }
}

void Engine::PhaseSceneChange() {
  if (!scenes_.pending_) return;
  std::string name = *scenes_.pending_;
  scenes_.pending_.reset();

  // Build the new scene aside first: a broken scene file leaves the running scene untouched.
  StagedScene staged;
  std::string error;
  std::vector<std::shared_ptr<Asset>> sceneAssets;
  // Code-built scenes create their objects directly, after the old scene is gone.
  if (!scenes_.FindBuilder(name)) {
    auto file = config_.assetsDir / "scenes" / (name + ".json");
    if (!StageSceneFile(*this, file, staged, error)) {
      log_->Error(fmt::format("scene load '{}' failed: {}", name, error));
      return;
    }
  }

  std::vector<SceneObject*> doomed;
  for (auto& o : objects_)
    if (!o->parent_ && !o->survivesLoad_ && o->IsAlive()) doomed.push_back(o.get());
  DestroyNow(std::move(doomed), {});
  CompactLists();

  scenes_.active_ = name;
  ++scenes_.loadCount_;
  if (const auto* builder = scenes_.FindBuilder(name)) {
    (*builder)(*this);
  } else {
    AttachStaged(std::move(staged));
  }
  navigation_->RebuildFromScene();
}

void Engine::PhasePostedWork() {
  for (Poster::Work& work : poster_.TakeAll()) {
    try {
      work();
    } catch (const std::exception& ex) {
      log_->Error(fmt::format("posted work failed: {}", ex.what()));
    } catch (...) {
      log_->Error("posted work failed with an unknown error");
    }
  }
}

void Engine::PhaseStart() {
  if (pendingStart_.empty()) return;
  std::vector<PendingStart> list;
  list.swap(pendingStart_);
  // Mostly queued in creation order already (a scene's load): then the check is all.
  const auto bySerial = [](const PendingStart& a, const PendingStart& b) { return a.serial < b.serial; };
  if (!std::is_sorted(list.begin(), list.end(), bySerial)) std::sort(list.begin(), list.end(), bySerial);
  for (PendingStart& entry : list) {
    Component* c = entry.component;
    c->queuedForStart_ = false;
    if (c->started_ || !c->activeAndEnabled_) continue;  // re-queued by its next OnEnable
    if (c->startEligibleFrame_ > time_.frameCount_) {
      c->queuedForStart_ = true;
      pendingStart_.push_back(std::move(entry));
      continue;
    }
    c->started_ = true;
    AddUpdater(*c);
    c->Start();
  }
}

void Engine::PhaseDelayedCalls() {
  if (invokes_.empty()) return;
  const std::uint64_t seqLimit = nextInvokeSeq_;
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& e : invokes_)
    if (!e.dead && e.seq < seqLimit && e.due <= time_.time_ + kTimeEpsilon) due.emplace_back(e.due, e.seq);
  std::sort(due.begin(), due.end());
  for (const auto& [when, seq] : due) {
    (void)when;
    auto it = std::find_if(invokes_.begin(), invokes_.end(), [s = seq](const InvokeEntry& e) { return e.seq == s; });
    if (it == invokes_.end() || it->dead) continue;  // cancelled meanwhile
    it->dead = true;
    listsDirty_ = true;
    if (!it->ownerToken->alive) continue;
    --it->owner->liveTimers_;
    Component* owner = it->owner;
    std::string op = it->op;
    if (!CallOperation(*owner, op))
      log_->Error(fmt::format("Invoke: '{}' is not an operation of {} on {}", op, owner->TypeName(),
                              owner->sceneObject().Path()));
  }
}

void Engine::PhaseTasks() {
  for (std::size_t i = 0, n = tasks_.size(); i < n; ++i) {
    TaskEntry& t = tasks_[i];
    if (t.dead) continue;
    if (!t.ownerToken->alive) {
      KillTask(i);
      continue;
    }
    if (time_.frameCount_ <= t.waitFrame) continue;
    bool ready = false;
    switch (t.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Scaled: ready = time_.time_ + kTimeEpsilon >= t.due; break;
      case WaitKind::Realtime: ready = time_.unscaledTime_ + kTimeEpsilon >= t.due; break;
      case WaitKind::Completion: ready = t.completion && t.completion->done; break;
    }
    if (ready) ResumeTask(i);
  }
}

void Engine::PhaseLateUpdate() {
  for (std::size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
    Component* c = lateUpdaters_[i];
    if (c && c->activeAndEnabled_) c->EngineLateUpdate();
  }
  audio_->Advance(time_.unscaledDeltaTime_);
}

void Engine::PhaseDestruction() {
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<SceneObject*> objs;
    objs.swap(destroyObjects_);
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    DestroyNow(std::move(objs), std::move(comps));
  }
}

// ---------------------------------------------------------------------------------------
// Creation, activation, destruction

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  StagedScene staged;
  staged.objects.push_back(NewDetachedObject(std::move(name)));
  SceneObject* raw = staged.objects.back().get();
  if (parent) raw->SetParent(parent, false);
  AttachStaged(std::move(staged));
  return *raw;
}

std::unique_ptr<SceneObject> Engine::NewDetachedObject(std::string name) {
  return std::make_unique<SceneObject>(*this, std::move(name));
}

void Engine::RegisterComponent(Component& c) {
  c.serial_ = NextSerial();
  if (!c.type_) c.AssignType(registry_->TypeOf(c));
  components_.push_back(&c);
  for (TypeList& list : typeLists_)
    if (void* cast = list.cast(c)) list.items.push_back({&c, cast});
  if (c.wantsLateUpdate_) lateUpdaters_.push_back(&c);
  // Created in the scene-change phase: starts this frame; otherwise at the next frame.
  c.startEligibleFrame_ = time_.frameCount_ + (phase_ == FramePhase::SceneChange ? 0 : 1);
}

void Engine::AttachStaged(StagedScene&& staged) {
  ++structureChanges_;
  std::vector<SceneObject*> order;
  order.reserve(staged.objects.size());
  if (const std::size_t need = objects_.size() + staged.objects.size() + staged.templates.size();
      need > objects_.capacity())
    objects_.reserve(std::max(need, 2 * objects_.capacity()));
  for (auto& o : staged.objects) {
    SceneObject* raw = o.get();
    raw->attached_ = true;
    raw->serial_ = NextSerial();
    order.push_back(raw);
    objects_.push_back(std::move(o));
    IndexTag(*raw);
    for (auto& c : raw->components_) RegisterComponent(*c);
  }
  // Templates (every object of each prefab tree) are owned but never run.
  for (auto& t : staged.templates) {
    t->isTemplate_ = true;
    t->attached_ = true;
    t->serial_ = NextSerial();
    for (auto& c : t->components_) {
      c->serial_ = NextSerial();
      if (!c->type_) c->AssignType(registry_->TypeOf(*c));
    }
    objects_.push_back(std::move(t));
  }
  for (SceneObject* o : order)
    if (!o->parent_) o->RefreshActive(true);
  // Creation, object by object in order: Awake, then OnEnable where enabled and active.
  for (SceneObject* o : order) {
    if (!o->IsAlive()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) continue;
      c->awoken_ = true;
      c->Awake();
      if (c->alive_) RefreshComponent(*c);  // nothing frees a component before a removal
    }
  }
}

void Engine::RefreshComponent(Component& c) {
  SceneObject& o = *c.object_;
  bool should = c.enabled_ && o.activeInHierarchy_ && c.awoken_ && o.attached_ && !o.isTemplate_ &&
                !(o.destroyRequested_ && phase_ == FramePhase::Destruction) && !IsBeingRemoved(c);
  if (should == c.activeAndEnabled_) return;
  c.activeAndEnabled_ = should;
  if (should && c.started_) AddUpdater(c);
  if (!should) RemoveUpdater(c);
  if (should) {
    if (!c.started_) {
      c.startEligibleFrame_ = std::max(c.startEligibleFrame_,
                                       time_.frameCount_ + (phase_ == FramePhase::SceneChange ? 0 : 1));
      if (!c.queuedForStart_) {
        c.queuedForStart_ = true;
        pendingStart_.push_back({&c, c.serial_});
      }
    }
    c.OnEnable();
  } else {
    StopAllTasks(c);
    c.OnDisable();
  }
}

// Dying, or created under or attached to something dying while a removal runs its callbacks.
bool Engine::IsBeingRemoved(const Component& c) const {
  if (!inRemoval_) return false;
  if (c.removing_) return true;
  for (const SceneObject* o = c.object_; o; o = o->parent_)
    if (o->removing_) return true;
  return false;
}

void Engine::OnHierarchyActiveChanged(SceneObject& root) {
  if (!root.attached_) return;
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    order.push_back(s);
    for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(*it);
  }
  std::vector<std::shared_ptr<LifeToken>> tokens;
  std::vector<Component*> comps;
  for (SceneObject* s : order)
    for (auto& c : s->components_) {
      comps.push_back(c.get());
      tokens.push_back(c->token_);
    }
  for (std::size_t i = 0; i < comps.size(); ++i)
    if (tokens[i]->alive) RefreshComponent(*comps[i]);
}

void Engine::Destroy(SceneObject* object) {
  if (!object || !object->IsAlive() || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyComponents_.push_back(component);
}

void Engine::DestroyNow(std::vector<SceneObject*> roots, std::vector<Component*> components) {
  // Whole subtrees, pre-order, each object's components as it is taken; a child already
  // queued on its own is handled with its parent. Whatever is taken in is marked removing:
  // taken once, and never enabled again. Nothing frees an object or a component before the
  // removal at the end of this call, so they are asked directly whether they still live.
  std::vector<SceneObject*> order;
  std::vector<Component*> comps;
  auto takeComponent = [&](Component* c) {
    if (c->removing_) return;
    c->removing_ = true;
    c->destroyRequested_ = true;
    comps.push_back(c);
  };
  std::vector<SceneObject*> stack;  // kept across the roots: a scene's unload has thousands
  auto takeTree = [&](SceneObject* root, bool withComponents) {
    stack.assign(1, root);
    while (!stack.empty()) {
      SceneObject* s = stack.back();
      stack.pop_back();
      if (s->removing_) continue;
      s->removing_ = true;
      s->destroyRequested_ = true;
      order.push_back(s);
      if (withComponents)
        for (auto& c : s->components_) takeComponent(c.get());
      for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(*it);
    }
  };
  for (SceneObject* r : roots)
    if (r->IsAlive()) takeTree(r, true);
  for (Component* c : components)
    if (c->IsAlive()) takeComponent(c);

  // The callbacks may create under, or attach to, a dying object: each round takes what the
  // previous one added, until a round adds nothing.
  inRemoval_ = true;
  for (std::size_t done = 0; done < comps.size();) {
    const std::size_t end = comps.size();
    const std::uint64_t changesBefore = structureChanges_;
    for (std::size_t i = done; i < end; ++i) {
      if (!comps[i]->alive_ || !comps[i]->activeAndEnabled_) continue;
      comps[i]->activeAndEnabled_ = false;
      RemoveUpdater(*comps[i]);
      StopAllTasks(*comps[i]);
      comps[i]->OnDisable();
    }
    for (std::size_t i = done; i < end; ++i)
      if (comps[i]->alive_ && comps[i]->awoken_ && comps[i]->object_->attached_ && !comps[i]->object_->isTemplate_)
        comps[i]->OnDestroy();
    done = end;
    if (structureChanges_ == changesBefore) break;  // nothing new under anything taken
    for (std::size_t i = 0; i < order.size(); ++i)
      for (SceneObject* child : order[i]->children_) takeTree(child, false);
    // What the callbacks added, object by object in order, as in the first round.
    for (SceneObject* s : order)
      for (auto& c : s->components_) takeComponent(c.get());
  }
  inRemoval_ = false;

  // Removal: refs go absent from here on.
  std::vector<Component*> removed;
  std::vector<Component*> lone;  // removed from an object that stays
  for (Component* c : comps) {
    if (!c->alive_) continue;
    StopAllTasks(*c);
    CancelInvoke(*c);
    removed.push_back(c);
    if (!c->object_->removing_) lone.push_back(c);
    physics_->Forget(c);
    c->MarkRemoved();
    listsDirty_ = true;
  }
  if (!removed.empty()) {
    // The engine's lists hold live components only, and of those exactly the ones removed
    // here are marked removing. Nulled here, dropped by CompactLists.
    for (auto& c : components_)
      if (c && c->removing_) c = nullptr;
    for (auto& c : lateUpdaters_)
      if (c && c->removing_) c = nullptr;
    for (TypeList& list : typeLists_)
      std::erase_if(list.items, [](const TypedComponent& e) { return e.component->removing_; });
    std::erase_if(pendingStart_, [](const PendingStart& p) { return p.component->removing_; });
  }
  // Destroy requests made during the callbacks for what is removed here are settled.
  std::erase_if(destroyComponents_, [](const Component* c) { return c->removing_; });
  std::erase_if(destroyObjects_, [](const SceneObject* s) { return s->removing_; });
  // A lone component (its object survives) leaves its object's list now.
  for (Component* c : lone) {
    auto& v = c->object_->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
            v.end());
  }
  std::vector<std::vector<SceneObject*>*> tagLists;
  for (SceneObject* s : order) {
    if (!s->alive_) continue;
    if (s->parent_ && !s->parent_->removing_) {
      auto& sib = s->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), s), sib.end());
    }
    s->MarkRemoved();
    if (std::vector<SceneObject*>* list = std::exchange(s->tagList_, nullptr))
      if (tagLists.empty() || tagLists.back() != list) tagLists.push_back(list);
  }
  // Each tag's list is swept once, however many of its objects went.
  std::sort(tagLists.begin(), tagLists.end());
  tagLists.erase(std::unique(tagLists.begin(), tagLists.end()), tagLists.end());
  for (auto* list : tagLists) std::erase_if(*list, [](const SceneObject* o) { return o->removing_; });
  if (!order.empty()) {
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<SceneObject>& p) { return p->removing_; }),
                   objects_.end());
  }
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  lateUpdaters_.erase(std::remove(lateUpdaters_.begin(), lateUpdaters_.end(), nullptr), lateUpdaters_.end());
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const TaskEntry& t) { return t.dead; }), tasks_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.dead; }),
                 invokes_.end());
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
  if (!object || !object->IsAlive()) return;
  if (object->parent_) {
    log_->Warning(fmt::format("DontDestroyOnLoad: '{}' is not a root object; ignored", object->Path()));
    return;
  }
  std::vector<SceneObject*> stack{object};
  while (!stack.empty()) {
    SceneObject* s = stack.back();
    stack.pop_back();
    s->survivesLoad_ = true;
    for (auto* ch : s->children_) stack.push_back(ch);
  }
}

// ---------------------------------------------------------------------------------------
// Instantiate

void Engine::CloneTree(const SceneObject& original, StagedScene& staged, SceneObject* parent,
                                               std::vector<std::pair<Object*, Object*>>& map) {
  auto copy = NewDetachedObject(original.name_);
  SceneObject* raw = copy.get();
  raw->tag_ = original.tag_;
  raw->activeSelf_ = original.activeSelf_;
  raw->localPosition_ = original.localPosition_;
  raw->localRotation_ = original.localRotation_;
  raw->localScale_ = original.localScale_;
  map.emplace_back(const_cast<SceneObject*>(&original), raw);
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
  }
  for (const auto& c : original.components_) {
    if (!c->IsAlive()) continue;
    const TypeInfo* type = c->type_ ? c->type_ : registry_->TypeOf(*c);
    if (!type || type->type != std::type_index(typeid(*c))) {
      log_->Error(fmt::format("Instantiate: {} on '{}' is not a registered type; not copied",
                              type ? type->name : std::string("a component"), original.Path()));
      continue;
    }
    auto nc = type->create();
    for (const TypeInfo* t : type->Chain())
      for (const auto& f : t->fields)
        f.type->copy(f.address(static_cast<Component*>(nc.get())), f.address(static_cast<Component*>(c.get())));
    nc->enabled_ = c->enabled_;
    nc->AssignType(type);
    map.emplace_back(c.get(), nc.get());
    raw->AddComponentInstance(std::move(nc));
  }
  staged.objects.push_back(std::move(copy));
  for (const auto* ch : original.children_) CloneTree(*ch, staged, raw, map);
}

namespace {
void RemapRefs(const TypeRegistry& reg, const FieldType& type, void* field,
               const std::map<Object*, Object*>& map) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      Object* target = type.getRef(field);
      auto it = target ? map.find(target) : map.end();
      if (it != map.end()) type.setRef(field, it->second);
      break;
    }
    case FieldKind::Array:
      for (std::size_t i = 0, n = type.size(field); i < n; ++i) RemapRefs(reg, *type.element, type.at(field, i), map);
      break;
    case FieldKind::Record:
      if (const RecordInfo* rec = reg.FindRecord(type.cppType))
        for (const auto& f : rec->fields) RemapRefs(reg, *f.type, f.address(field), map);
      break;
    default: break;
  }
}
}  // namespace

SceneObject* Engine::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) {
  if (!original.IsAlive()) return nullptr;
  StagedScene staged;
  std::vector<std::pair<Object*, Object*>> pairs;
  CloneTree(original, staged, nullptr, pairs);
  // CloneTree pushes each object before its children: the root comes first (pre-order).
  std::map<Object*, Object*> map(pairs.begin(), pairs.end());
  for (auto& [from, to] : pairs) {
    auto* comp = dynamic_cast<Component*>(to);
    if (!comp || !comp->type_) continue;
    for (const TypeInfo* t : comp->type_->Chain())
      for (const auto& f : t->fields) RemapRefs(*registry_, *f.type, f.address(static_cast<Component*>(comp)), map);
  }
  SceneObject* root = staged.objects.front().get();
  root->name_ = original.name_ + " (Clone)";
  if (parent) root->SetParent(parent, false);
  root->SetPosition(position);
  root->SetRotation(rotation);
  AttachStaged(std::move(staged));
  return root;
}

// ---------------------------------------------------------------------------------------
// Finding

SceneObject* Engine::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->parent_ || o->isTemplate_ || !o->IsAlive() || o->name_ != head) continue;
    SceneObject* hit = slash == std::string_view::npos ? o.get() : o->Find(path.substr(slash + 1));
    if (hit && hit->activeInHierarchy_) return hit;
  }
  return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  const auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->IsAlive() && o->activeInHierarchy_) return o;
  return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  const auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (SceneObject* o : it->second)
    if (o->IsAlive() && o->activeInHierarchy_) out.push_back(o);
  return out;
}

std::vector<SceneObject*>& Engine::TagList(const std::string& tag) {
  if (lastTagList_ && lastTagList_->first == tag) return lastTagList_->second;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) it = tagged_.emplace(tag, std::vector<SceneObject*>{}).first;
  lastTagList_ = &*it;
  return it->second;
}

void Engine::IndexTag(SceneObject& object) {
  if (object.isTemplate_) return;
  // Objects are attached in serial order, so a new one goes last.
  object.tagList_ = &TagList(object.tag_);
  object.tagList_->push_back(&object);
}

void Engine::OnTagChanged(SceneObject& object) {
  if (!object.attached_ || object.isTemplate_ || !object.IsAlive()) return;
  const auto bySerial = [](const SceneObject* a, const SceneObject* b) { return a->serial_ < b->serial_; };
  // The object knows the list it is in: the old tag need not be looked up.
  if (std::vector<SceneObject*>* old = object.tagList_) {
    const auto at = std::lower_bound(old->begin(), old->end(), &object, bySerial);
    if (at != old->end() && *at == &object) old->erase(at);
  }
  auto& list = TagList(object.tag_);
  list.insert(std::lower_bound(list.begin(), list.end(), &object, bySerial), &object);
  object.tagList_ = &list;
}

const std::vector<Engine::TypedComponent>& Engine::ComponentsOfType(const void* key, CastFn cast) const {
  for (const TypeList& list : typeLists_)
    if (list.key == key) return list.items;
  TypeList list{key, cast, {}};
  for (Component* c : components_)
    if (c)
      if (void* t = cast(*c)) list.items.push_back({c, t});
  typeLists_.push_back(std::move(list));
  return typeLists_.back().items;
}

std::vector<SceneObject*> Engine::RootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (!o->parent_ && !o->isTemplate_ && o->IsAlive()) out.push_back(o.get());
  return out;
}

SceneObject* Engine::FindTemplate(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->isTemplate_ && !o->parent_ && o->IsAlive() && o->name_ == name) return o.get();
  return nullptr;
}

void Engine::SetApplicationFocus(bool focused) {
  appFocused_ = focused;
  if (!suspended_) DeliverFocus(focused);
}

void Engine::DeliverFocus(bool focused) {
  device_->SetFocus(focused);
  std::vector<Component*> list;
  for (Component* c : components_)
    if (c && c->object_->activeInHierarchy_ && c->awoken_) list.push_back(c);
  std::vector<std::shared_ptr<LifeToken>> tokens;
  for (Component* c : list) tokens.push_back(c->token_);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (tokens[i]->alive) list[i]->OnApplicationFocus(focused);
}

// ---------------------------------------------------------------------------------------
// Frame tasks

TaskHandle Engine::StartTask(Component& owner, FrameTask task) {
  if (!task.Valid()) return {};
  if (!owner.IsAlive() || !owner.enabled_ || !owner.object_->activeInHierarchy_ || !owner.object_->attached_) {
    log_->Warning(fmt::format("StartTask: {} on '{}' is not active; the task was not started", owner.TypeName(),
                              owner.sceneObject().Path()));
    return {};
  }
  TaskEntry e;
  e.id = ++nextTaskId_;
  e.handle = task.Release();
  e.owner = &owner;
  e.ownerToken = owner.token_;
  tasks_.push_back(std::move(e));
  ++owner.liveTimers_;
  std::uint64_t id = tasks_.back().id;
  ResumeTask(tasks_.size() - 1);
  return TaskHandle{id};
}

void Engine::ResumeTask(std::size_t index) {
  FrameTask::Handle h = tasks_[index].handle;
  tasks_[index].running = true;
  h.resume();
  // The vector may have grown while the task ran; look the entry up again by position.
  TaskEntry& t = tasks_[index];
  t.running = false;
  auto& promise = h.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      log_->Error(fmt::format("frame task of {} on '{}' failed: {}", t.owner->TypeName(), t.owner->sceneObject().Path(),
                              ex.what()));
    } catch (...) {
      log_->Error("frame task failed with an unknown error");
    }
    KillTask(index);
    return;
  }
  if (t.dead || h.done()) {
    KillTask(index);
    return;
  }
  t.wait = promise.wait;
  t.completion = std::move(promise.completion);
  t.waitFrame = time_.frameCount_;
  if (t.wait == WaitKind::Scaled) t.due = time_.time_ + promise.seconds;
  if (t.wait == WaitKind::Realtime) t.due = time_.unscaledTime_ + promise.seconds;
}

void Engine::KillTask(std::size_t index) {
  TaskEntry& t = tasks_[index];
  // Counted off once, when it ends (a task stopped from inside itself is killed again later).
  if (!t.dead && t.ownerToken->alive) --t.owner->liveTimers_;
  if (t.running) {  // stopped from inside itself: destroyed when it suspends
    t.dead = true;
    return;
  }
  if (t.handle) {
    auto h = t.handle;
    t.handle = {};
    t.dead = true;
    listsDirty_ = true;
    h.destroy();
    return;
  }
  t.dead = true;
  listsDirty_ = true;
}

void Engine::StopTask(TaskHandle handle) {
  for (std::size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i].id == handle.id && !tasks_[i].dead) {
      KillTask(i);
      return;
    }
}

void Engine::StopAllTasks(Component& owner) {
  if (owner.liveTimers_ == 0) return;
  for (std::size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i].owner == &owner && !tasks_[i].dead) KillTask(i);
}

std::size_t Engine::TaskCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const TaskEntry& t) { return !t.dead; }));
}

// ---------------------------------------------------------------------------------------
// Delayed calls

void Engine::Invoke(Component& owner, std::string_view op, float delay) {
  const TypeInfo* type = owner.type_;
  const OpInfo* info = type ? type->FindOp(op) : nullptr;
  if (!info) {
    log_->Error(fmt::format("Invoke: '{}' is not an operation of {} on '{}'", op, owner.TypeName(),
                            owner.sceneObject().Path()));
    return;
  }
  if (info->arg != ArgKind::None) {
    log_->Warning(
        fmt::format("Invoke: '{}' of {} on '{}' takes {}; a delayed call passes no argument, so it was not "
                    "scheduled",
                    op, owner.TypeName(), owner.sceneObject().Path(), ArgKindName(info->arg)));
    return;
  }
  InvokeEntry e;
  e.owner = &owner;
  e.ownerToken = owner.token_;
  e.op = std::string(op);
  e.due = time_.time_ + std::max(0.f, delay);
  e.seq = nextInvokeSeq_++;
  invokes_.push_back(std::move(e));
  ++owner.liveTimers_;
}

void Engine::CancelInvoke(Component& owner, std::string_view op) {
  if (owner.liveTimers_ == 0) return;
  for (auto& e : invokes_)
    if (e.owner == &owner && e.op == op && !e.dead) {
      e.dead = true;
      listsDirty_ = true;
      --owner.liveTimers_;
    }
}

void Engine::CancelInvoke(Component& owner) {
  if (owner.liveTimers_ == 0) return;
  for (auto& e : invokes_)
    if (e.owner == &owner && !e.dead) {
      e.dead = true;
      listsDirty_ = true;
      --owner.liveTimers_;
    }
}

bool Engine::IsInvoking(const Component& owner, std::string_view op) const {
  if (owner.liveTimers_ == 0) return false;
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const InvokeEntry& e) { return !e.dead && e.owner == &owner && e.op == op; });
}

}  // namespace engine
