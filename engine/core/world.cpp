/*
 * Runs the game frame by frame and keeps the objects, components and scenes that the frame works
 * on. Creation, cloning and reparenting set up the tree and scene links first; RefreshActivation
 * then settles which objects are active and runs the hooks of what changed. A woken component
 * joins the awake list and the per-hook lists that the frame's phases walk by index. Destroy only
 * queues, and the queue is worked off near the end of the frame. Removal leaves null slots behind,
 * so stored slot numbers stay true until CompactLists closes the gaps and hands out new ones.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

#include "engine/core/json_file.h"
#include "engine/core/prefab_library.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"

namespace nf {

// Members are built in the order the header declares them. settings_ has to come before random_,
// which reads the seed from it because the parameter has been moved from, and time_ before the two
// schedulers that are given it. SceneManager and PrefabLibrary receive a World whose scenes do not
// exist yet, so their constructors must not use them.
World::World(Log& log, WorldSettings settings)
    : log_(log),
      settings_(std::move(settings)),
      random_(settings_.seed),
      application_(log),
      sequences_(time_),
      invokes_(time_),
      sceneManager_(std::make_unique<SceneManager>(*this)),
      prefabs_(std::make_unique<PrefabLibrary>(*this)) {
  persistentScene_ = &AddScene(SceneRole::Persistent, "DontDestroyOnLoad", -1);
  templatesScene_ = &AddScene(SceneRole::Templates, "Templates", -1);
  activeScene_ = &AddScene(SceneRole::Loaded, "Untitled", -1);
}

World::~World() {
  // Removal hooks still run (OnDisable, OnDestroy), so components can let go of what
  // they hold in engine systems before those systems go.
  for (auto& scene : std::vector<Scene*>{activeScene_, persistentScene_, templatesScene_}) UnloadScene(*scene);
  // The lookups hold raw pointers to the systems, so they are dropped first.
  systemLookups_.clear();
  systems_.clear();
}

PlayerPrefs& World::prefs() const {
  assert(prefs_ && "the profile store is opened before the first frame");
  return *prefs_;
}

void World::SetFatalError(std::string message, int exitCode) {
  // The first failure wins: a later one is neither logged nor changes the message or the exit
  // code.
  if (fatalError_) return;
  log_.Error(message);
  fatalError_ = std::move(message);
  fatalExitCode_ = exitCode;
}

void World::SetPlatformPause(PlatformPauseReason reason, bool paused) {
  // The systems hear only of a change between running and paused, not of each reason. With
  // Unfocused (1) and AdCovers (2) both set the mask is 3; regaining focus leaves 2, still paused,
  // so no one is told; when the ad closes the mask becomes 0 and the systems are told.
  const bool wasPaused = platformPaused();
  const auto bit = static_cast<uint8_t>(reason);
  platformPause_ = paused ? static_cast<uint8_t>(platformPause_ | bit) : static_cast<uint8_t>(platformPause_ & ~bit);
  if (platformPaused() == wasPaused) return;
  for (auto& system : systems_) system->PlatformPauseChanged(*this, platformPaused());
}

// ---- the frame ----

void World::RunFrame(double realSeconds) {
  if (fatalError_) return;
  realFrameSeconds_ = realSeconds;
  for (auto& system : systems_) system->BeginFrame(*this);
  time_.frameCount += 1;
  if (platformPaused()) {
    RunPausedFrame();
    return;
  }
  // Back from a pause: one frame's time, not the time spent paused.
  if (resumingFromPause_ && lastRunningFrameSeconds_ > 0) realSeconds = lastRunningFrameSeconds_;
  // Only one frame gets the substituted length; the next one uses its real time again.
  resumingFromPause_ = false;
  lastRunningFrameSeconds_ = realSeconds;
  // Kept so that a pause that begins in phase 2 can take this frame's time back.
  const double timeBefore = time_.time;
  const double unscaledTimeBefore = time_.unscaledTime;
  time_.unscaledDeltaTime = static_cast<float>(realSeconds);
  time_.unscaledTime += realSeconds;

  // 1. A pending scene load (at once, or an asynchronous one that is ready).
  sceneManager_->ApplyPendingLoad();
  // A load that fails fatally ends the frame here, before input, hooks or the systems' EndFrame.
  if (fatalError_) return;

  // The scale is read after the load, so a scene that freezes the game while it is made
  // (the mission does) runs its first frame frozen.
  float scale = std::max(0.0f, time_.timeScale);
  // The cap applies before the scale, so the result can exceed maximumDeltaTime. With a real frame
  // of 0.5 s, a cap of 0.1 and a scale of 2, deltaTime is 0.2 while unscaledTime has moved by the
  // full 0.5. A negative scale counts as 0.
  time_.deltaTime = std::min(static_cast<float>(realSeconds), time_.maximumDeltaTime) * scale;
  time_.time += time_.deltaTime;

  // 2. Input events, then work posted from other threads.
  for (auto& system : systems_) system->ProcessInput(*this);
  mainThread_.Drain();
  // A pause that began here (a press that showed an ad, the window losing focus) holds
  // the rest of the frame, and the frame's time never passed.
  if (platformPaused()) {
    // The fixed-step accumulator needs no undoing, since phase 3 has not fed it yet. The frame
    // count and a scene load done in phase 1 stand.
    time_.time = timeBefore;
    time_.unscaledTime = unscaledTimeBefore;
    time_.deltaTime = 0;
    time_.unscaledDeltaTime = 0;
    resumingFromPause_ = true;
    FinishPausedFrame();
    return;
  }

  // 3. Fixed steps while enough scaled time has accumulated.
  RunFixedSteps();

  // 4. Start of components that have not started.
  StartPendingComponents();

  // 5. Update.
  ForEachUpdatable(Component::kUpdateHook, [](Component& c) { c.Update(); });

  // 6. Sequences whose wait is over; delayed and repeating calls that are due.
  sequences_.ResumeDue();
  invokes_.CallDue();
  // This only moves removals that are due into the queue; their targets still take part in
  // animation, LateUpdate and rendering, and go in phase 10.
  ProcessDelayedRemovals();

  // 7. Animation controllers (which fire animation events) and navigation agents.
  for (auto& system : systems_) system->Animate(*this);

  // 8. LateUpdate.
  ForEachUpdatable(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });

  // 9. The scene and screen UI, then the immediate-mode GUI.
  for (auto& system : systems_) system->Render(*this);
  ForEachUpdatable(Component::kOnGuiHook, [](Component& c) { c.OnGUI(); });
  for (auto& system : systems_) system->AfterGUI(*this);

  // 10. Removals that were asked for; the systems' end of frame (the profile commits).
  ProcessRemovals();
  CompactLists();
  for (auto& system : systems_) system->EndFrame(*this);
}

// If the pause is lifted by input or posted work in here, this frame still ends as a paused one;
// the game runs again from the next RunFrame, with resumingFromPause_ already set.
void World::RunPausedFrame() {
  resumingFromPause_ = true;
  time_.deltaTime = 0;
  time_.unscaledDeltaTime = 0;
  for (auto& system : systems_) {
    if (system->RunsDuringPlatformPause()) system->ProcessInput(*this);
  }
  mainThread_.Drain();
  FinishPausedFrame();
}

// The platform's end of a paused frame: the held scene is drawn with the overlays over
// it (the ad), then removals and the systems' end of frame (the ad clock counts it).
void World::FinishPausedFrame() {
  for (auto& system : systems_) system->Render(*this);
  for (auto& system : systems_) system->AfterGUI(*this);
  ProcessRemovals();
  CompactLists();
  for (auto& system : systems_) system->EndFrame(*this);
}

void World::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  const double frameTime = time_.time;
  // Time left over is carried to the next frame: with 0.01 in the accumulator, a deltaTime of
  // 0.035 and a step of 0.02, 0.045 gives two steps and leaves 0.005. The test for a positive step
  // keeps a step of zero from looping forever.
  while (fixedAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    // During a step, deltaTime and time show the fixed clock, so code shared by Update and
    // FixedUpdate reads the right values. The frame's own values come back after every step,
    // before the next phase reads them.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.time = time_.fixedTime;
    ForEachUpdatable(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
    for (auto& system : systems_) system->FixedStep(*this);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    time_.time = frameTime;
  }
}

void World::StartPendingComponents() {
  // Components woken during this pass start in the next frame.
  std::vector<Ref<Component>> batch;
  // The swap leaves pendingStart_ empty, so components that wake inside a Start call are appended
  // there and not to the batch being walked.
  batch.swap(pendingStart_);
  for (Ref<Component>& ref : batch) {
    Component* component = ref.get();
    // Entries are not taken out when a component is removed; its reference is simply null by now
    // and is dropped here.
    if (!component || component->started_ || component->removalPending_) continue;
    if (!component->isEnabled() || !component->gameObject().activeInHierarchy()) {
      pendingStart_.push_back(ref);  // starts once it is enabled and active
      continue;
    }
    component->started_ = true;
    component->Start();
  }
}

template <class Hook>
void World::ForEachUpdatable(uint8_t hookBit, Hook hook) {
  // Turns the hook's bit into its list index, so a bit value of 4 gives 2. Exactly one bit must be
  // set.
  const auto hookIndex = static_cast<size_t>(std::countr_zero(hookBit));
  std::vector<Component*>& callers = hookCallers_[hookIndex];
  // Components woken during the pass are not called until they have started. The lists
  // keep their slots until the pass ends (see CompactLists).
  ++hookPassesRunning_;
  // The count is fixed before the first call. Hooks may wake components, which appends to this
  // list and can reallocate it, so the loop goes by index and not by iterator.
  const size_t count = callers.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = callers[i];
    if (!component || !component->started_ || !component->isEnabled()) continue;
    if (!component->gameObject_->activeInHierarchy_) continue;
    hook(*component);
    // The call may have removed the component; its slot is null then.
    if (callers[i] == component && !component->usesHook(hookBit)) {
      callers[i] = nullptr;
      // Both directions of the link are cut. If the component kept its old slot number, Unlist
      // could later empty a slot that compaction has given to another component.
      component->hookSlots_[hookIndex] = Component::kNotListed;
      hookHoles_[hookIndex].Note(i);
    }
  }
  --hookPassesRunning_;
}

void World::SetApplicationFocus(bool focused) {
  // Focus and pause state change before the components are told, so OnApplicationFocus sees the
  // new values. Disabled components and those on inactive objects are told too, as long as they
  // have woken once.
  application_.isFocused = focused;
  SetPlatformPause(PlatformPauseReason::Unfocused, !focused);
  size_t count = awake_.size();
  for (size_t i = 0; i < count; ++i) {
    if (Component* component = awake_[i]) component->OnApplicationFocus(focused);
  }
}

// ---- creation ----

Scene& World::AddScene(SceneRole role, std::string name, int buildIndex) {
  // Each scene is allocated on its own, so references and the raw scene pointers stay valid when
  // the vector grows.
  scenes_.push_back(std::make_unique<Scene>(role, std::move(name), buildIndex));
  return *scenes_.back();
}

GameObject& World::NewObject(std::string name, Scene& scene, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  created.scene_ = &scene;
  // Must equal the slot the object gets in the next line: DeleteObject empties objects_ by this
  // index.
  created.worldIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  ++liveObjectCount_;
  if (parent) {
    created.transform_.parent_ = parent;
    parent->children_.push_back(&created.transform_);
    // The parent's scene overrides the `scene` argument, so a tree does not span two scenes.
    created.scene_ = &parent->gameObject().scene();
  }
  return created;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
  GameObject& created = NewObject(std::move(name), *activeScene_, parent);
  RefreshActivation(created);
  return created;
}

Component& World::Attach(GameObject& object, std::unique_ptr<Component> component) {
  assert(component && !component->gameObject_);
  component->gameObject_ = &object;
  // RemoveComponent takes this count back. Removing a whole object does not, because the counter
  // goes with it.
  if (component->listensForCollisions()) ++object.collisionListeners_;
  object.components_.push_back(std::move(component));
  return *object.components_.back();
}

// Copies in two passes: first the whole tree of objects and components, noting each pair of
// original and copy, then the references in the copied fields. Nothing wakes here; the caller
// refreshes activation once the copy is placed.
GameObject& World::CloneTree(const GameObject& original, Scene& scene, Transform* parent) {
  RemapTable table;
  std::vector<std::pair<const Component*, Component*>> cloned;
  auto copyTree = [&](auto& self, const GameObject& source, Transform* under) -> GameObject& {
    GameObject& copy = NewObject(source.name, scene, under);
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.activeSelf_ = source.activeSelf_;
    // A children file not yet built is copied as a name, and the copy builds its own children when
    // it is activated. If it was built already, the field is empty and the children are copied as
    // ordinary objects below.
    copy.childrenFile = source.childrenFile;
    copy.transform_.SetLocalPosition(source.transform_.localPosition());
    copy.transform_.SetLocalRotation(source.transform_.localRotation());
    copy.transform_.SetLocalScale(source.transform_.localScale());
    table.Add(source, copy);
    for (const auto& component : source.components_) {
      const TypeInfo* type = types_.TypeOf(*component);
      assert(type && "every component type is registered, so that it can be copied");
      Component& clone = Attach(copy, type->clone(*component));
      table.Add(*component, clone);
      cloned.emplace_back(component.get(), &clone);
    }
    for (const Transform* child : source.transform_.children_) self(self, child->gameObject(), &copy.transform_);
    return copy;
  };
  GameObject& root = copyTree(copyTree, original, parent);
  // Remapping waits until the tree is complete, because a field on the root may point to a child
  // whose copy did not exist when the root was copied.
  for (auto& [source, clone] : cloned) {
    for (const auto& field : types_.TypeOf(*source)->fields) field.remap(*clone, table);
  }
  return root;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
  GameObject& copy = CloneTree(original, parent ? parent->gameObject().scene() : *activeScene_, parent);
  RefreshActivation(copy);
  return copy;
}

GameObject& World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject& copy = CloneTree(original, parent ? parent->gameObject().scene() : *activeScene_, parent);
  // Placed before it wakes, so Awake and OnEnable already see the final position and rotation.
  copy.transform_.SetPosition(position);
  copy.transform_.SetRotation(rotation);
  RefreshActivation(copy);
  return copy;
}

// ---- activation ----

void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  // Parents come before their children in the list; RemoveObjectTree relies on this and deletes in
  // reverse.
  out.push_back(&object);
  for (Transform* child : object.transform_.children_) CollectSubtree(child->gameObject(), out);
}

void World::SetActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  RefreshActivation(object);
}

void World::RefreshActivation(GameObject& object) {
  Transform* parent = object.transform_.parent_;
  // A root has no parent to ask, so its scene decides: in a scene that is not running, the tree
  // stays inactive whatever its own flags say.
  bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : object.scene_->isRunning();
  // Counting a pending removal as inactive is what lets RemoveObjectTree get its OnDisable calls
  // through this method.
  bool nowActive = parentActive && object.activeSelf_ && !object.removalPending_;
  if (nowActive == object.activeInHierarchy_) return;
  if (nowActive) {
    std::vector<std::string> expanding;
    Status failure = Status::Ok();  // each failure is logged as it happens
    // Must happen before the marking below, so that children built from a file are marked and
    // woken together with their parents.
    BuildChildrenFilesIn(object, true, expanding, failure);
  }

  // Every object of the part that changes gets its new state first, so that hooks
  // see the whole subtree as it now is; then the hooks run, parents before children.
  std::vector<GameObject*> changed;
  // A branch that is switched off itself is skipped whole. Activating A, whose child B has
  // activeSelf_ false and a child C with activeSelf_ true, changes only A; C stays inactive until
  // B is switched on.
  auto mark = [&](auto& self, GameObject& o) -> void {
    if (o.activeInHierarchy_ == nowActive) return;
    if (nowActive && (!o.activeSelf_ || o.removalPending_)) return;
    o.activeInHierarchy_ = nowActive;
    changed.push_back(&o);
    for (Transform* child : o.transform_.children_) self(self, child->gameObject());
  };
  mark(mark, object);

  for (GameObject* o : changed) {
    Ref<GameObject> alive(o);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      // A hook may switch the object again; only act while the state still holds.
      if (!alive || o->activeInHierarchy_ != nowActive) break;
      Component& component = *o->components_[i];
      if (component.removalPending_) continue;
      if (nowActive) {
        WakeComponent(component);
      } else {
        // enableNotified_ pairs the hooks: OnDisable runs only after an OnEnable, so a disabled
        // component or one that never woke gets none.
        if (component.enableNotified_) {
          component.enableNotified_ = false;
          component.OnDisable();
        }
        // Sequences end even if the component was disabled. Delayed calls are left alone here;
        // RemoveComponent and DeleteObject cancel those.
        sequences_.StopOwnedBy(component.instanceId());
      }
    }
  }
}

void World::BuildChildrenFilesIn(GameObject& object, bool activatingOnly, std::vector<std::string>& expanding,
                                 Status& firstFailure) {
  if (activatingOnly && (!object.activeSelf_ || object.removalPending_ || object.activeInHierarchy_)) return;
  // Copied because BuildChildrenFile empties the field, while the name is still needed for the
  // stack below.
  const std::string file = object.childrenFile;
  if (!file.empty()) {
    Status built = Status::Ok();
    // If a.json has a child that names b.json, and b.json has one that names a.json, the stack is
    // a, b when the second a.json turns up, and it is refused. Siblings may share a file, since
    // each name is popped after its subtree.
    if (std::find(expanding.begin(), expanding.end(), file) != expanding.end()) {
      object.childrenFile.clear();
      built = Status::Error(file + ": " + object.path() + ": childrenFile: the file's children name the file itself");
    } else {
      built = BuildChildrenFile(object);
    }
    if (!built) {
      if (activatingOnly) log_.Error(built.message());
      if (firstFailure) firstFailure = built;
    }
    // Pushed after a failure too, so that the pop at the end always matches.
    expanding.push_back(file);
  }
  for (Transform* child : object.transform_.children_) {
    BuildChildrenFilesIn(child->gameObject(), activatingOnly, expanding, firstFailure);
  }
  if (!file.empty()) expanding.pop_back();
}

Status World::BuildChildrenFile(GameObject& object) {
  // The field is emptied before the file is read, so a file that fails to load is not tried again
  // at the next activation.
  const std::string file = std::exchange(object.childrenFile, std::string());
  if (file.empty()) return Status::Ok();
  Result<Json> document = ReadJsonFile(settings_.assetDirectory / file);
  if (!document) return document.status();
  SceneLoader loader(*this, *object.scene_, file);
  return loader.LoadChildrenDocument(object, *document);
}

Status World::BuildEveryChildrenFile(const Scene& scene) {
  Status firstFailure = Status::Ok();
  std::vector<std::string> expanding;
  // Passing false takes in inactive objects as well, and leaves reporting to the caller: nothing
  // is logged here and only the first failure is returned.
  for (GameObject* root : RootObjects(scene)) BuildChildrenFilesIn(*root, false, expanding, firstFailure);
  return firstFailure;
}

void World::WakeComponent(Component& component) {
  if (!component.awake_) {
    // Set before Awake is called and never cleared here, so Awake runs once however often the
    // object is switched off and on.
    component.awake_ = true;
    component.awakeSlot_ = awake_.size();
    awake_.push_back(&component);
    // The component goes on every hook's list, whether or not it has use for the hook;
    // ForEachUpdatable drops it from a list after a first call that shows it does not.
    for (size_t hook = 0; hook < hookCallers_.size(); ++hook) {
      component.hookSlots_[hook] = static_cast<uint32_t>(hookCallers_[hook].size());
      hookCallers_[hook].push_back(&component);
    }
    pendingStart_.emplace_back(&component);
    component.Awake();
    // Awake may have deactivated its own object, in which case OnEnable waits for the next
    // activation.
    if (!component.gameObject_->activeInHierarchy_) return;
  }
  if (component.isEnabled() && !component.enableNotified_) {
    component.enableNotified_ = true;
    component.OnEnable();
  }
}

void World::SetBehaviourEnabled(Behaviour& behaviour, bool enabled) {
  // A component that has not woken or whose object is inactive gets no hook now; WakeComponent
  // looks at isEnabled() when the object becomes active.
  if (!behaviour.awake_ || !behaviour.gameObject_->activeInHierarchy_ || behaviour.removalPending_) return;
  if (enabled && !behaviour.enableNotified_) {
    behaviour.enableNotified_ = true;
    behaviour.OnEnable();
  } else if (!enabled && behaviour.enableNotified_) {
    behaviour.enableNotified_ = false;
    behaviour.OnDisable();
  }
}

void World::SetSceneOfSubtree(GameObject& object, Scene& scene) {
  object.scene_ = &scene;
  for (Transform* child : object.transform_.children_) SetSceneOfSubtree(child->gameObject(), scene);
}

void World::OnParentChanged(GameObject& object) {
  Transform* parent = object.transform_.parent_;
  Scene& scene = parent ? parent->gameObject().scene() : *object.scene_;
  // The scene is set before the refresh, which asks it whether a root should be active. An object
  // that loses its parent keeps the scene it was in.
  SetSceneOfSubtree(object, scene);
  RefreshActivation(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform_.root().gameObject();
  if (root.scene_ == persistentScene_) return;
  // Once its scene is the persistent one, the root no longer turns up among the old scene's roots,
  // and so ReplaceActiveScene passes over it. No hook runs for the move.
  SetSceneOfSubtree(root, *persistentScene_);
}

void World::ReplaceActiveScene(Scene& next) {
  // The systems are told while the old scene's objects still exist.
  for (auto& system : systems_) system->BeforeSceneChange(*this);
  Scene* previous = activeScene_;
  for (GameObject* root : RootObjects(*previous)) RemoveObjectTree(*root);
  CompactLists();
  // The role and activeScene_ are set before the roots wake, so objects that an Awake creates land
  // in the new scene.
  next.role = SceneRole::Loaded;
  activeScene_ = &next;
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == previous; });
  for (GameObject* root : RootObjects(next)) RefreshActivation(*root);
}

// ---- removal ----

void World::Destroy(GameObject& object, float delaySeconds) {
  if (delaySeconds > 0) {
    // The due time is on the scaled clock: a delay of 2 asked for at time 10 falls due at 12, and
    // a frozen game holds it back. A delay of zero or less goes straight to the queue.
    delayedRemovals_.push_back({Ref<Object>(&object), time_.time + delaySeconds});
  } else {
    pendingRemoval_.emplace_back(&object);
  }
}

void World::Destroy(Component& component, float delaySeconds) {
  if (delaySeconds > 0) {
    delayedRemovals_.push_back({Ref<Object>(&component), time_.time + delaySeconds});
  } else {
    pendingRemoval_.emplace_back(&component);
  }
}

void World::ProcessDelayedRemovals() {
  for (DelayedRemoval& removal : delayedRemovals_) {
    if (removal.target && time_.time >= removal.due) {
      pendingRemoval_.push_back(removal.target);
      // Clearing the reference marks the entry as handled; the erase below drops it along with
      // entries whose target has gone in the meantime.
      removal.target.reset();
    }
  }
  std::erase_if(delayedRemovals_, [](const DelayedRemoval& r) { return !r.target; });
}

void World::ProcessRemovals() {
  // Removal hooks may ask for more removals; they are taken in the same pass.
  for (size_t i = 0; i < pendingRemoval_.size(); ++i) {
    // Null for a target already removed in this pass, such as a child queued after its parent or
    // an object queued twice.
    Object* target = pendingRemoval_[i].get();
    if (!target) continue;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
      RemoveObjectTree(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      RemoveComponent(*component);
    }
  }
  pendingRemoval_.clear();
}

void World::RemoveObjectTree(GameObject& object) {
  if (object.removalPending_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // The whole subtree is marked before any hook runs, so a hook that asks to remove part of it
  // again is turned away by the check at the top.
  for (GameObject* o : subtree) o->removalPending_ = true;
  RefreshActivation(object);  // OnDisable and the end of sequences, while all still exist
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& component = *o->components_[i];
      component.removalPending_ = true;
      // Runs for the whole subtree before anything is deleted, so OnDestroy can still reach the
      // other objects in it. Components that never woke get no call.
      if (component.awake_) component.OnDestroy();
    }
  }
  if (Transform* parent = object.transform_.parent_) {
    parent->ForgetChild(object.transform_);
    object.transform_.parent_ = nullptr;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) DeleteObject(**it);
}

void World::RemoveComponent(Component& component) {
  if (component.removalPending_) return;
  component.removalPending_ = true;
  if (component.enableNotified_) {
    component.enableNotified_ = false;
    component.OnDisable();
  }
  sequences_.StopOwnedBy(component.instanceId());
  if (component.awake_) component.OnDestroy();
  // Comes after OnDestroy, so delayed calls that the hook itself set up are cancelled as well.
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) invokes_.Cancel(*behaviour);
  Unlist(component);
  if (component.listensForCollisions()) --component.gameObject_->collisionListeners_;
  auto& owned = component.gameObject_->components_;
  // The list owns the component, so this destroys it and has to stay the last step.
  owned.erase(std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; }));
}

void World::DeleteObject(GameObject& object) {
  for (const auto& component : object.components_) {
    // RefreshActivation has not covered everything: it returns early for an object that was
    // already inactive, and OnDestroy may have started a sequence since.
    sequences_.StopOwnedBy(component->instanceId());
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) invokes_.Cancel(*behaviour);
    Unlist(*component);
  }
  object.transform_.children_.clear();
  object.transform_.freshChildren_.clear();
  object.transform_.parent_ = nullptr;
  --liveObjectCount_;
  objectsHole_.Note(object.worldIndex_);
  // The slot is emptied, not erased, so the worldIndex_ of the other objects holds until the lists
  // are compacted.
  objects_[object.worldIndex_].reset();
}

void World::Unlist(Component& component) {
  // A component that never woke is on no list, and its slot numbers mean nothing.
  if (!component.awake_) return;
  awake_[component.awakeSlot_] = nullptr;
  awakeHole_.Note(component.awakeSlot_);
  for (size_t hook = 0; hook < hookCallers_.size(); ++hook) {
    uint32_t& slot = component.hookSlots_[hook];
    if (slot != Component::kNotListed) {
      hookCallers_[hook][slot] = nullptr;
      hookHoles_[hook].Note(slot);
    }
    slot = Component::kNotListed;
  }
}

void World::UnloadScene(Scene& scene) {
  for (GameObject* root : RootObjects(scene)) RemoveObjectTree(*root);
  CompactLists();
  // The three standing scenes are emptied but kept, since the World's pointers to them remain in
  // use.
  if (&scene == activeScene_ || &scene == persistentScene_ || &scene == templatesScene_) return;
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
}

void World::CompactLists() {
  // A scene unloaded from inside a hook pass (a load that replaces a staged one) leaves
  // the lists to the end of the frame: the pass walks them by index.
  if (hookPassesRunning_ > 0) return;
  // With A, null, C, D the first hole is 1; closing it leaves A, C, D, and C and D are told their
  // new slots 1 and 2. Holes skipped by the early return stay noted for the next call.
  awakeHole_.Close(awake_, [](Component& component, size_t slot) { component.awakeSlot_ = slot; });
  for (size_t hook = 0; hook < hookCallers_.size(); ++hook) {
    hookHoles_[hook].Close(hookCallers_[hook], [hook](Component& component, size_t slot) {
      component.hookSlots_[hook] = static_cast<uint32_t>(slot);
    });
  }
  objectsHole_.Close(objects_, [](GameObject& object, size_t slot) { object.worldIndex_ = slot; });
}

// ---- finding ----

std::vector<GameObject*> World::RootObjects(const Scene& scene) const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object && object->scene_ == &scene && !object->transform_.parent_ && !object->removalPending_) {
      roots.push_back(object.get());
    }
  }
  return roots;
}

GameObject* World::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    GameObject* found = FindByPath(name);
    // The path search stops at the first match, active or not; an inactive match gives null here
    // and no other is looked for.
    return found && found->activeInHierarchy() ? found : nullptr;
  }
  for (const auto& object : objects_) {
    if (object && object->activeInHierarchy() && object->name == name) return object.get();
  }
  return nullptr;
}

GameObject* World::FindByPath(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  // "/Root/Child/Leaf" splits into the root name "Root" and the rest "Child/Leaf"; without a slash
  // the rest is empty.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const Scene* scene : {activeScene_, persistentScene_}) {
    for (GameObject* root : RootObjects(*scene)) {
      // Roots may share a name, so if the rest of the path is not found under one, the search goes
      // on to the next, and then to the persistent scene.
      if (root->name != rootName) continue;
      if (Transform* found = root->transform_.Find(rest)) return &found->gameObject();
    }
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object && object->activeInHierarchy() && object->tag == tag) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& object : objects_) {
    if (object && object->activeInHierarchy() && object->tag == tag) out.push_back(object.get());
  }
  return out;
}

}  // namespace nf
