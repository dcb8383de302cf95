/*
 * Keeps at most one load request and moves it through Requested, Parsed and Built to activation.
 * LoadScene and LoadSceneAsync only record the request; ApplyPendingLoad does the work, in one
 * call for a load at once and one stage per call for an asynchronous one. The new scene is built
 * beside the active one in a Staged scene, so a file that fails to load leaves the active scene in
 * place.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace nf {

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() = default;

Status SceneManager::LoadBuildList(const std::filesystem::path& buildFile) {
  Result<Json> document = ReadJsonFile(buildFile);
  if (!document) return document.status();
  // A document without "scenes" yields a null value here, so the check below reports both a
  // missing and a mistyped list.
  const Json& scenes = (*document).contains("scenes") ? (*document)["scenes"] : Json();
  if (!scenes.is_array() || scenes.empty()) {
    return Status::Error(buildFile.string() + ": \"scenes\" must be a non-empty array of scene file paths");
  }
  std::vector<std::string> paths;
  for (const Json& entry : scenes) {
    if (!entry.is_string()) return Status::Error(buildFile.string() + ": scenes: expected file paths (strings)");
    paths.push_back(entry.get<std::string>());
  }
  // Replaced only after every entry has passed, so an error keeps the previous list.
  buildList_ = std::move(paths);
  return Status::Ok();
}

bool SceneManager::IsValidIndex(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < sceneCountInBuildSettings();
}

// Does not check the index: callers pass one that IsValidIndex has accepted.
std::filesystem::path SceneManager::PathOf(int buildIndex) const {
  return world_.settings().assetDirectory / buildList_[static_cast<size_t>(buildIndex)];
}

Scene& SceneManager::GetActiveScene() const { return world_.activeScene(); }

void SceneManager::LoadScene(int buildIndex) {
  if (!IsValidIndex(buildIndex)) {
    world_.log().Error("Scene with build index " + std::to_string(buildIndex) +
                       " couldn't be loaded: the build list has " + std::to_string(sceneCountInBuildSettings()) +
                       " scenes");
    return;
  }
  Replace(Request{buildIndex, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  if (!IsValidIndex(buildIndex)) {
    world_.log().Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded asynchronously");
    // The caller still gets an operation, not null, but no request holds it, so it never becomes
    // done.
    return operation;
  }
  Replace(Request{buildIndex, operation});
  return operation;
}

void SceneManager::Replace(Request request) {
  // A replaced request may already have built its scene. Its pointer is the request's only hold on
  // that scene, so it is unloaded before the request is overwritten.
  if (pending_) Discard(*pending_);
  pending_ = std::move(request);
}

void SceneManager::Discard(Request& request) {
  if (request.staged) world_.UnloadScene(*request.staged);
  request.staged = nullptr;
}

bool SceneManager::Parse(Request& request) {
  Result<Json> document = ReadJsonFile(PathOf(request.buildIndex));
  if (!document) {
    world_.SetFatalError(document.message());
    return false;
  }
  request.document = std::move(*document);
  request.stage = Stage::Parsed;
  return true;
}

bool SceneManager::Build(Request& request) {
  Scene& staged = world_.AddScene(SceneRole::Staged, "", request.buildIndex);
  SceneLoader loader(world_, staged, buildList_[static_cast<size_t>(request.buildIndex)]);
  Status loaded = loader.LoadSceneDocument(*request.document);
  // The objects now exist, so the JSON is released on success and failure alike.
  request.document.reset();
  if (!loaded) {
    world_.UnloadScene(staged);
    world_.SetFatalError(loaded.message());
    return false;
  }
  // Recorded only on success: a failed scene is already unloaded above, and Discard must not see
  // it.
  request.staged = &staged;
  request.stage = Stage::Built;
  return true;
}

// Needs a built scene in `staged`. The pointer is cleared because the world's active scene must
// not be discarded with the request, and the operation is marked done only after the switch.
void SceneManager::Activate(Request& request) {
  Scene& next = *request.staged;
  request.staged = nullptr;
  world_.ReplaceActiveScene(next);
  if (request.operation) {
    request.operation->progress = 1;
    request.operation->isDone = true;
  }
}

void SceneManager::ApplyPendingLoad() {
  if (!pending_) return;
  Request& request = *pending_;
  if (!request.operation) {
    // At once: read, build and activate in this frame.
    if (Parse(request) && Build(request)) Activate(request);
    pending_.reset();
    return;
  }
  // An asynchronous load takes three calls, with progress going from 0 to 0.5, 0.9 and 1.
  switch (request.stage) {
    case Stage::Requested:
      if (Parse(request)) request.operation->progress = 0.5f;
      break;
    case Stage::Parsed:
      if (Build(request)) request.operation->progress = 0.9f;
      break;
    case Stage::Built:
      Activate(request);
      break;
  }
  // A failed stage has set the world's fatal error, so the request is dropped instead of being
  // tried again next frame.
  if (world_.fatalError() || request.operation->isDone) pending_.reset();
}

Status SceneManager::LoadSceneFile(const std::filesystem::path& file, int buildIndex) {
  Result<Json> document = ReadJsonFile(file);
  if (!document) return document.status();
  Scene& staged = world_.AddScene(SceneRole::Staged, "", buildIndex);
  SceneLoader loader(world_, staged, file.string());
  if (Status loaded = loader.LoadSceneDocument(*document); !loaded) {
    world_.UnloadScene(staged);
    return loaded;
  }
  // A local request without an operation reuses Activate; pending_ is not touched, so a load
  // already requested still follows.
  Request request{buildIndex, nullptr};
  request.staged = &staged;
  Activate(request);
  return Status::Ok();
}

}  // namespace nf
