#pragma once
// Engine: owns the run's scene objects and services and steps the frame. One Step is one
// frame, in this fixed order:
//   1 scene change   a load requested during the previous frame happens now
//   1b posted work   work posted to the main loop (Post), in the order posted; work posted
//                    while this runs waits for the next frame
//   1c overlay       the overlay (SetOverlay: a full-screen ad) updates on real time. While it
//                    suspends the game the frame ends here: no phase 2 to 9 runs, deltas are
//                    0, time and unscaledTime stand still (realTime and the frame clock move
//                    on). The game hears OnApplicationFocus(false) here when the overlay
//                    opens, and OnApplicationFocus(true) here in the first frame after it closes
//   2 time           deltas, scaled and real clocks
//   3 start          Start on components enabled but not yet started (creation order)
//   4 triggers       OnTriggerEnter for overlaps that began (only when deltaTime > 0)
//   5 update         Update on enabled components of active objects (creation order)
//   6 delayed calls  Invoke(name, delay) calls whose scaled due time has come
//   7 frame tasks    each task whose wait is over is resumed once (a task waiting for a
//                    Completion resumes in the frame whose posted work completed it)
//   8 late update    engine-internal: navigation agents, turn-to-face, audio state
//   9 destruction    destroyed objects: OnDisable, OnDestroy, removal (refs go absent)
//     (end)         the clock moves on by one frame (1/60 s of frame time)
//  10 render         windowed run only, outside the engine (reads the state left here)

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FrameOverlay.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Poster.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace services {
class ServiceSet;
}

namespace engine {

class AssetStore;
class AudioSystem;
class Clock;
class Device;
class InputSource;
class Log;
class LogSink;
class Navigation;
class Physics;
class Prefs;
class Random;
class Settings;
class TypeRegistry;

using TypeModule = std::function<void(TypeRegistry&)>;

struct EngineConfig {
  std::filesystem::path assetsDir;  // empty: the assets folder of the source tree
  std::filesystem::path dataDir;    // empty: prefs stay in memory (tests)
  std::filesystem::path cacheDir;   // files rebuilt when missing (navigation meshes); empty: none kept
  std::filesystem::path bakedDir;   // navigation tiles made when the game was built (read only); empty: none
  std::uint64_t seed = 0;
  bool consoleLog = false;
  std::vector<std::shared_ptr<LogSink>> logSinks;  // attached first, so they see start-up warnings (prefs, settings)
  bool loadBuildList = true;  // read assets/scenes/build.json when present
  std::filesystem::path settingsFile;  // build settings; empty: assets/settings/build.json when present
  std::vector<TypeModule> modules;  // type registrations beyond the engine's own
};

/// @brief Objects built but not yet part of the running scene (scene load, Instantiate).
struct StagedScene {
  std::vector<std::unique_ptr<SceneObject>> objects;    // pre-order, file order
  std::vector<std::unique_ptr<SceneObject>> templates;  // every object of each prefab tree, pre-order
};

enum class FramePhase { Idle, SceneChange, PostedWork, Overlay, Time, Start, Triggers, Update, DelayedCalls, Tasks, LateUpdate, Destruction };

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// @brief One frame with the given real delta in seconds (clamped to Time::kMaxDelta).
  void Step(float realDeltaSeconds);
  [[nodiscard]] FramePhase Phase() const { return phase_; }

  [[nodiscard]] Time& time() { return time_; }
  [[nodiscard]] const Time& time() const { return time_; }
  [[nodiscard]] Log& log() { return *log_; }
  [[nodiscard]] Prefs& prefs() { return *prefs_; }
  [[nodiscard]] Device& device() { return *device_; }
  [[nodiscard]] Random& random() { return *random_; }
  /// @brief UTC and local date and time (frame time from the setting "clock.start" unless the
  /// run switches to the system clock).
  [[nodiscard]] Clock& clock() { return *clock_; }
  [[nodiscard]] const Clock& clock() const { return *clock_; }
  [[nodiscard]] Settings& settings() { return *settings_; }
  [[nodiscard]] const Settings& settings() const { return *settings_; }
  [[nodiscard]] TypeRegistry& registry() { return *registry_; }
  [[nodiscard]] const TypeRegistry& registry() const { return *registry_; }
  [[nodiscard]] AssetStore& assets() { return *assets_; }
  [[nodiscard]] SceneManager& scenes() { return scenes_; }
  [[nodiscard]] Physics& physics() { return *physics_; }
  [[nodiscard]] Navigation& navigation() { return *navigation_; }
  [[nodiscard]] AudioSystem& audio() { return *audio_; }
  [[nodiscard]] const EngineConfig& config() const { return config_; }
  [[nodiscard]] const std::filesystem::path& AssetsDir() const { return config_.assetsDir; }
  /// @brief Before the first frame only: the run's data moves to `dir` (empty: memory only);
  /// prefs are read from there and saved there from now on, the old folder is left as it is.
  void UseDataDir(std::filesystem::path dir);
  /// @brief The player's input for the whole run (window, autopilot); null means none.
  void SetInputSource(std::shared_ptr<InputSource> source) { input_ = std::move(source); }
  [[nodiscard]] InputSource* inputSource() const { return input_.get(); }

  // --- Main loop and outside services ---
  /// @brief Queues `work` for the posted-work phase of the next frame. Safe from any thread.
  bool Post(Poster::Work work) const { return poster_.Post(std::move(work)); }
  /// @brief A handle worker threads may keep: its posts are dropped once this engine is gone.
  [[nodiscard]] const Poster& poster() const { return poster_; }
  /// @brief The run's outside services (see services::ServicesOf); the engine only keeps them.
  void SetServiceSet(std::shared_ptr<services::ServiceSet> set) { services_ = std::move(set); }
  [[nodiscard]] services::ServiceSet* serviceSet() const { return services_.get(); }
  /// @brief What is drawn above the game and may suspend it (the run's ad screen); null: none.
  void SetOverlay(std::shared_ptr<FrameOverlay> overlay) { overlay_ = std::move(overlay); }
  [[nodiscard]] FrameOverlay* overlay() const { return overlay_.get(); }
  /// @brief The overlay suspends the game now (a full-screen ad is up): frames run none of
  /// the game's phases, and input must reach only the overlay's own controls.
  [[nodiscard]] bool Suspended() const { return overlay_ && overlay_->SuspendsGame(); }

  // --- Objects ---
  /// @brief A new active object in the running scene (under `parent` if given).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// @brief An object outside the scene: no lifecycle until AttachStaged.
  [[nodiscard]] std::unique_ptr<SceneObject> NewDetachedObject(std::string name);
  /// @brief Makes staged objects part of the scene; Awake and OnEnable object by object in order.
  void AttachStaged(StagedScene&& staged);
  /// @brief Deferred: the object (and its children) is removed in the destruction phase.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  /// @brief A root object (with its children) survives scene loads.
  void DontDestroyOnLoad(SceneObject* object);
  /// @brief Deep copy named "<name> (Clone)"; links inside the copy point into the copy.
  SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);

  // --- Finding (active objects only, creation order; templates never) ---
  // Tags and types are indexed as objects and components come and go, so a find looks only
  // at what carries the tag or is of the type.
  [[nodiscard]] SceneObject* Find(std::string_view path) const;
  [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  [[nodiscard]] T* FindObjectOfType() const {
    for (const TypedComponent& e : ComponentsOfType(ClassKey<T>(), &CastTo<T>))
      if (e.component->object_->ActiveInHierarchy() && e.component->IsAlive()) return static_cast<T*>(e.cast);
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const TypedComponent& e : ComponentsOfType(ClassKey<T>(), &CastTo<T>))
      if (e.component->object_->ActiveInHierarchy() && e.component->IsAlive()) out.push_back(static_cast<T*>(e.cast));
    return out;
  }
  /// @brief Root objects of the scene and the survivors, creation order (templates excluded).
  [[nodiscard]] std::vector<SceneObject*> RootObjects() const;
  /// @brief Every attached object, creation order (templates included).
  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& AllObjects() const { return objects_; }
  [[nodiscard]] SceneObject* FindTemplate(std::string_view name) const;

  // --- Application ---
  /// @brief Focus gained or lost: OnApplicationFocus on every component of an active object.
  /// Under a suspending overlay the game has lost focus already: the change is kept for when
  /// the overlay closes (focus comes back then only if the app has it).
  void SetApplicationFocus(bool focused);

  /// @brief Frame tasks still running, over every component.
  [[nodiscard]] std::size_t TaskCount() const;

 private:
  // Components and objects reach their bookkeeping here; game code goes through them.
  friend class Component;
  friend class SceneObject;
  struct TaskEntry;
  struct InvokeEntry;

  // The type index: per class asked for, its components in creation order, each with the
  // pointer the cast to that class gives. Built on the first find of the class, then kept.
  struct TypedComponent {
    Component* component;
    void* cast;
  };
  using CastFn = void* (*)(Component&);
  struct TypeList {
    const void* key;
    CastFn cast;
    std::vector<TypedComponent> items;
  };
  template <class T>
  static void* CastTo(Component& c) {
    return ComponentAs<T>(c);
  }
  [[nodiscard]] const std::vector<TypedComponent>& ComponentsOfType(const void* key, CastFn cast) const;
  void OnTagChanged(SceneObject& object);
  void IndexTag(SceneObject& object);
  /// The list of a tag, made when missing (the tag index keeps its lists until the end).
  std::vector<SceneObject*>& TagList(const std::string& tag);

  TaskHandle StartTask(Component& owner, FrameTask task);
  void StopTask(TaskHandle handle);
  void StopAllTasks(Component& owner);
  void Invoke(Component& owner, std::string_view op, float delay);
  void CancelInvoke(Component& owner, std::string_view op);
  void CancelInvoke(Component& owner);
  [[nodiscard]] bool IsInvoking(const Component& owner, std::string_view op) const;
  void RegisterComponent(Component& c);
  void RefreshComponent(Component& c);
  void OnHierarchyActiveChanged(SceneObject& root);
  [[nodiscard]] bool IsBeingRemoved(const Component& c) const;

  void PhaseSceneChange();
  void PhasePostedWork();
  [[nodiscard]] bool PhaseOverlay(float realDelta);
  void DeliverFocus(bool focused);
  void EndFrame();
  void PhaseStart();
  void PhaseUpdate();
  void AddUpdater(Component& c);
  void RemoveUpdater(Component& c);
  void TidyUpdaters();
  void PhaseDelayedCalls();
  void PhaseTasks();
  void PhaseLateUpdate();
  void PhaseDestruction();
  void DestroyNow(std::vector<SceneObject*> roots, std::vector<Component*> components);
  void ResumeTask(std::size_t index);
  void KillTask(std::size_t index);
  void CompactLists();
  void LoadBuildList();
  void LoadSettings();
  void SetUpClock();
  void OpenPrefs();
  [[nodiscard]] std::uint64_t NextSerial() { return ++serialCounter_; }
  void CloneTree(const SceneObject& original, StagedScene& staged, SceneObject* parent,
                 std::vector<std::pair<Object*, Object*>>& map);

  EngineConfig config_;
  Time time_;
  FramePhase phase_ = FramePhase::Idle;
  std::unique_ptr<Log> log_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<TypeRegistry> registry_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Navigation> navigation_;
  std::unique_ptr<AudioSystem> audio_;
  SceneManager scenes_;
  std::shared_ptr<InputSource> input_;
  Poster poster_ = Poster::MakeOpen();
  std::shared_ptr<services::ServiceSet> services_;
  std::shared_ptr<FrameOverlay> overlay_;
  bool suspended_ = false;  // the last overlay phase suspended the game (for the focus changes)
  bool appFocused_ = true;  // the app's own focus (the window's), whatever the overlay does

  std::uint64_t serialCounter_ = 0;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order; null where removed until compaction
  mutable std::vector<TypeList> typeLists_;
  // Attached objects that are not templates, by tag, in creation order.
  std::map<std::string, std::vector<SceneObject*>, std::less<>> tagged_;
  // The list last asked for: objects come in runs of one tag (a level's untagged props).
  std::pair<const std::string, std::vector<SceneObject*>>* lastTagList_ = nullptr;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> updaters_;  // see AddUpdater
  bool updaterHoles_ = false;
  bool updatersUnordered_ = false;
  // A component removed while queued leaves the queue in the same removal (DestroyNow), so
  // an entry never outlives its component.
  struct PendingStart {
    Component* component;
    std::uint64_t serial;
  };
  std::vector<PendingStart> pendingStart_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<TaskEntry> tasks_;
  std::vector<InvokeEntry> invokes_;
  std::uint64_t nextTaskId_ = 0;
  std::uint64_t nextInvokeSeq_ = 0;
  bool listsDirty_ = false;
  bool inRemoval_ = false;  // a removal is running its callbacks (see DestroyNow)
  // Counts what can add objects or components under a dying object (attaching, new
  // components, new parents): a removal whose callbacks left it unchanged has taken all.
  std::uint64_t structureChanges_ = 0;
};

/// @brief The engine's own component types (colliders, agents, animation, audio, UI, lights).
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
