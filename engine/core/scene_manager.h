// SceneManager: the build list of scenes (assets/build.json) and loading by build
// index. A load at once is applied at the start of the next frame; an asynchronous
// load reads and builds the scene over the following frames, reporting progress, and
// activates as soon as it is built. The newest request wins: a second request while
// one is pending replaces it, so a double tap cannot open a scene twice.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/status.h"

namespace nf {

class Scene;
class World;

// Progress of an asynchronous load. A load replaced by a newer request never
// completes: it stays short of done.
struct AsyncOperation {
  float progress = 0;   // 0 when requested, 0.9 once built, 1 once active
  bool isDone = false;  // the scene is the active scene
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  // Reads the build list: {"scenes": ["scenes/splash.json", …]} relative to the asset folder.
  Status LoadBuildList(const std::filesystem::path& buildFile);
  void SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }

  // Loads the scene at `buildIndex` at the start of the next frame. An index outside
  // the build list is an error line and changes nothing.
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  Scene& GetActiveScene() const;

  // Loads a scene file at once, outside the build list (tests, tools). The new scene
  // replaces the active one; on error the active scene is kept.
  Status LoadSceneFile(const std::filesystem::path& file, int buildIndex = -1);

  // Phase 1 of the frame: applies or advances the pending request.
  void ApplyPendingLoad();

 private:
  enum class Stage { Requested, Parsed, Built };
  struct Request {
    Request(int index, std::shared_ptr<AsyncOperation> op) : buildIndex(index), operation(std::move(op)) {}
    int buildIndex;
    std::shared_ptr<AsyncOperation> operation;  // null for a load at once
    Stage stage = Stage::Requested;
    std::optional<Json> document;
    Scene* staged = nullptr;
  };
  bool IsValidIndex(int buildIndex) const;
  std::filesystem::path PathOf(int buildIndex) const;
  void Replace(Request request);
  void Discard(Request& request);
  // Reads the file; on error the run ends with the message.
  bool Parse(Request& request);
  bool Build(Request& request);
  void Activate(Request& request);

  World& world_;
  std::vector<std::string> buildList_;
  std::optional<Request> pending_;
};

}  // namespace nf
