// World: the running game — every game object, the frame clock, the scenes, the type
// registry, timed sequences and delayed calls, and the engine systems that plug into
// the frame. One World per run (and one per test). RunFrame is the frame, phase by
// phase; everything else is called from inside it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/frame_system.h"
#include "engine/core/game_object.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/sequence_runner.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace nf {

class PlayerPrefs;
class PrefabLibrary;
class SceneManager;

// Why the platform holds the game still, as a phone pauses an app. Any reason pauses.
enum class PlatformPauseReason : uint8_t {
  Unfocused = 1,  // the window lost focus, is minimised, or the app is in the background
  AdCovers = 2,   // a full-screen ad covers the screen
};

struct WorldSettings {
  std::filesystem::path assetDirectory = "assets";  // scenes, prefabs, config
  uint64_t seed = 0;                                 // --seed
  bool headless = true;                              // no window, no audio device
};

class World {
 public:
  World(Log& log, WorldSettings settings);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- the frame ----
  // Runs one frame of `realSeconds` of real time (the fixed frame time headless).
  void RunFrame(double realSeconds);
  // A failure that ends the run (a scene file that cannot be loaded); once set,
  // frames do nothing.
  const std::optional<std::string>& fatalError() const { return fatalError_; }
  // `exitCode` is what the program ends with (3: data that cannot load).
  void SetFatalError(std::string message, int exitCode = 3);
  int fatalExitCode() const { return fatalExitCode_; }
  // Window focus gained or lost: OnApplicationFocus on every awake component, and the
  // platform pause for an unfocused window.
  void SetApplicationFocus(bool focused);
  // The platform pause: while any reason holds, a frame runs only the platform's part —
  // systems' BeginFrame, the ProcessInput of systems that RunsDuringPlatformPause, the
  // main-thread queue, rendering (without OnGUI), removals and EndFrame. No game clock
  // moves (scaled or unscaled; frames are still counted), no scene load, fixed step,
  // Start, Update, sequence, delayed call, animation, agent or LateUpdate runs, and the
  // systems hear PlatformPauseChanged (the audio mixer holds its sounds). A pause that
  // begins during the input phase holds the rest of that frame. The first frame after
  // the pause lasts as long as the last frame before it. `timeScale` is not touched.
  void SetPlatformPause(PlatformPauseReason reason, bool paused);
  bool platformPaused() const { return platformPause_ != 0; }
  // The real seconds handed to this frame (the fixed frame time headless), paused or not:
  // the clock of what serves the platform through a pause, such as a script's waits.
  double realFrameSeconds() const { return realFrameSeconds_; }

  // ---- services ----
  Log& log() const { return log_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  TypeRegistry& types() { return types_; }
  const TypeRegistry& types() const { return types_; }
  Application& application() { return application_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  SceneManager& sceneManager() { return *sceneManager_; }
  PrefabLibrary& prefabs() { return *prefabs_; }
  const WorldSettings& settings() const { return settings_; }
  // The run's configuration (assets/config.json or --config): ids, hosts, links.
  const Json& config() const { return config_; }
  void SetConfig(Json config) { config_ = std::move(config); }
  // The stored profile; the program opens it before the first frame.
  PlayerPrefs& prefs() const;
  void SetPrefs(PlayerPrefs* prefs) { prefs_ = prefs; }
  bool hasPrefs() const { return prefs_ != nullptr; }

  // Engine modules: added once at start-up, called at their phases in this order.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& added = *system;
    systems_.push_back(std::move(system));
    systemLookups_.clear();
    return added;
  }
  // The first system of type T, or null. Components ask for their system every frame,
  // so the answer (either one) is kept per type until a system is added.
  template <class T>
  T* GetSystem() const {
    const std::type_info* type = &typeid(T);
    for (const SystemLookup& lookup : systemLookups_) {
      if (lookup.type == type) return static_cast<T*>(lookup.system);
    }
    T* found = nullptr;
    for (const auto& system : systems_) {
      if ((found = dynamic_cast<T*>(system.get()))) break;
    }
    systemLookups_.push_back({type, found});
    return found;
  }

  // ---- objects ----
  // A new, active object in the active scene (under `parent` if given).
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Copies `original` and its subtree with every component's field values; references
  // into the copied tree point to the copies. The copy joins the active scene (or
  // `parent`) and wakes at once if active.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  template <class T>
    requires std::is_base_of_v<Component, T>
  T& Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Removes the object (with its subtree) or component at the end of the frame, or
  // `delaySeconds` of scaled time from now.
  void Destroy(GameObject& object, float delaySeconds = 0);
  void Destroy(Component& component, float delaySeconds = 0);
  // Keeps the object's root, with its subtree, across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // ---- finding (running scenes: the loaded one, then the objects kept across loads) ----
  template <class T>
  T* FindObjectOfType() const;  // active objects only
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  // The first active object of that name; a name with '/' is a path.
  GameObject* Find(std::string_view name) const;
  // The object at "/Root/Child/…", active or not.
  GameObject* FindByPath(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  std::vector<GameObject*> RootObjects(const Scene& scene) const;
  Scene& activeScene() const { return *activeScene_; }
  Scene& templatesScene() const { return *templatesScene_; }
  Scene& persistentScene() const { return *persistentScene_; }
  size_t objectCount() const { return liveObjectCount_; }

  // ---- engine internals used by the loader, the scene manager and the core types ----
  // A new object in `scene`, not yet awake; the caller activates it.
  GameObject& NewObject(std::string name, Scene& scene, Transform* parent);
  // Attaches without waking; the caller activates the tree afterwards.
  Component& Attach(GameObject& object, std::unique_ptr<Component> component);
  GameObject& CloneTree(const GameObject& original, Scene& scene, Transform* parent);
  // Builds the object's children file now (see GameObject::childrenFile), not awake, and
  // empties the field; a failure leaves the object without those children. Activation
  // does this by itself; tools that read a scene without running it call
  // BuildEveryChildrenFile to see all of it.
  Status BuildChildrenFile(GameObject& object);
  Status BuildEveryChildrenFile(const Scene& scene);
  // Removes the object's tree at once, not at the end of the frame.
  void RemoveNow(GameObject& object) { RemoveObjectTree(object); }
  // Brings the object's activeInHierarchy up to date, running Awake/OnEnable or
  // OnDisable on the part of its subtree that changed.
  void RefreshActivation(GameObject& object);
  void OnParentChanged(GameObject& object);
  void SetActive(GameObject& object, bool active);
  void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);
  // Awake (the first time) and OnEnable of one component of an active object.
  void WakeComponent(Component& component);
  SequenceRunner& sequences() { return sequences_; }
  InvokeScheduler& invokes() { return invokes_; }
  Scene& AddScene(SceneRole role, std::string name, int buildIndex);
  // Removes every object of `scene` at once (scene change, a failed load) and the scene.
  void UnloadScene(Scene& scene);
  // Scene change: the systems hear of it, the active scene's objects are removed, then
  // `next` becomes the active scene and its objects wake.
  void ReplaceActiveScene(Scene& next);

 private:
  void RunFixedSteps();
  void RunPausedFrame();
  void FinishPausedFrame();
  void StartPendingComponents();
  template <class Hook>
  void ForEachUpdatable(uint8_t hookBit, Hook hook);
  void ProcessDelayedRemovals();
  void ProcessRemovals();
  void RemoveObjectTree(GameObject& object);
  void RemoveComponent(Component& component);
  // Takes a component off the awake list and the hooks' lists.
  void Unlist(Component& component);
  void DeleteObject(GameObject& object);
  void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
  // Builds the children files in `object`'s subtree, with `activatingOnly` just in the
  // part about to become active (logging each failure); the first failure lands in
  // `firstFailure`. `expanding` holds the files whose children are being walked, so that a
  // file that names itself, directly or not, is an error and not an endless tree.
  void BuildChildrenFilesIn(GameObject& object, bool activatingOnly, std::vector<std::string>& expanding,
                            Status& firstFailure);
  void SetSceneOfSubtree(GameObject& object, Scene& scene);
  void CompactLists();

  Log& log_;
  WorldSettings settings_;
  Time time_;
  Random random_;
  TypeRegistry types_;
  Application application_;
  MainThreadQueue mainThread_;
  SequenceRunner sequences_;
  InvokeScheduler invokes_;
  std::unique_ptr<SceneManager> sceneManager_;
  std::unique_ptr<PrefabLibrary> prefabs_;
  PlayerPrefs* prefs_ = nullptr;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  // GetSystem's answers by type: the match as T*, or null for none. Found by the type's
  // typeid object, a pointer compare: a few dozen types are asked for, many times a frame.
  struct SystemLookup {
    const std::type_info* type;
    void* system;
  };
  mutable std::vector<SystemLookup> systemLookups_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  Scene* templatesScene_ = nullptr;

  // Every object in creation order; removed slots are null until compacted.
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t liveObjectCount_ = 0;
  // Awake components, in the order they woke; removed slots are null.
  std::vector<Component*> awake_;
  // Per hook (by its bit's position), the awake components the frame calls it on, in the
  // order they woke. A component leaves a list when its first call shows that its type
  // does not override the hook, so a pass visits the few dozen that do, not every
  // collider and renderer of the scene. Removed slots are null.
  std::array<std::vector<Component*>, Component::kHookCount> hookCallers_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Object>> pendingRemoval_;
  struct DelayedRemoval {
    Ref<Object> target;
    double due;
  };
  std::vector<DelayedRemoval> delayedRemovals_;
  double fixedAccumulator_ = 0;
  uint8_t platformPause_ = 0;             // PlatformPauseReason bits
  bool resumingFromPause_ = false;        // the next running frame follows a paused one
  double lastRunningFrameSeconds_ = 0;    // real time of the last frame that ran the game
  double realFrameSeconds_ = 0;           // real time handed to the frame being run
  // Per list, the lowest slot emptied since the list was last compacted. Compaction
  // closes the holes from there on: what comes and goes during play (shots, effects)
  // sits at the lists' ends, so it costs their tails, not the whole level.
  struct FirstHole {
    static constexpr size_t kNone = SIZE_MAX;
    size_t slot = kNone;
    void Note(size_t emptied) { slot = std::min(slot, emptied); }
    // Takes the empty slots out of `list` from the first hole on, and hands each entry
    // that moved its new slot.
    template <class Entry, class Reindex>
    void Close(std::vector<Entry>& list, Reindex reindex) {
      if (slot == kNone) return;
      list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(slot), list.end(), nullptr), list.end());
      for (size_t i = slot; i < list.size(); ++i) reindex(*list[i], i);
      slot = kNone;
    }
  };
  FirstHole objectsHole_;
  FirstHole awakeHole_;
  std::array<FirstHole, Component::kHookCount> hookHoles_;
  int hookPassesRunning_ = 0;  // ForEachUpdatable passes under way
  std::optional<std::string> fatalError_;
  int fatalExitCode_ = 0;
  Json config_ = Json::object();
};

// ---- templates ----

template <class T>
  requires std::is_base_of_v<Component, T>
T& World::Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent) {
  const GameObject& source = original.gameObject();
  // The copy's components stand in the same order as the original's.
  size_t index = 0;
  while (source.components()[index].get() != &original) ++index;
  GameObject& copy = Instantiate(source, position, rotation, parent);
  return static_cast<T&>(*copy.components()[index]);
}

template <class T>
T* World::FindObjectOfType() const {
  for (const auto& object : objects_) {
    if (!object || !object->activeInHierarchy()) continue;
    if (T* match = object->GetComponent<T>()) return match;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  // Gathered straight into one vector: no list of its own per object.
  std::vector<T*> out;
  for (const auto& object : objects_) {
    if (object && object->activeInHierarchy()) object->AppendComponents(out);
  }
  return out;
}

}  // namespace nf
