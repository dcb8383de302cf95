// FirstSceneWarmup: makes the first scene's recipe textures and sound clips on a worker
// thread while the window opens, so that the first frame does not wait for them. It
// reads the scene at a build index of build.json and the other files it is given (the
// run-services prefab) for the materials ("materials/….json") and clips ("audio/….json") they name, the materials
// for their texture recipes, generates those at full size and renders the clips; the
// session hands the results to the world's caches before the scene loads. A file it
// cannot read is passed over: the scene load reports it as it always does.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"

namespace nf {

class AudioClipCache;
class MaterialCache;

class FirstSceneWarmup {
 public:
  // What the worker made: each texture with the recipe object it came from.
  struct Made {
    std::vector<std::pair<nlohmann::json, std::shared_ptr<const Texture>>> textures;
    std::vector<std::pair<std::string, std::shared_ptr<const AudioClip>>> clips;  // by asset path
  };

  // Starts the worker on the scene at `buildIndex` and the files at `alsoPaths`, all
  // relative to `assetDirectory`.
  FirstSceneWarmup(std::filesystem::path assetDirectory, int buildIndex, std::vector<std::string> alsoPaths);
  // Waits for the worker when HandOver was not called.
  ~FirstSceneWarmup();
  FirstSceneWarmup(const FirstSceneWarmup&) = delete;
  FirstSceneWarmup& operator=(const FirstSceneWarmup&) = delete;

  // Waits for the worker and gives what it made to the caches, which keep what they
  // already hold. Once only. Without `soundsPlay` (no audio device) the rendered clips
  // are let go instead: nothing would ever play their samples, and the cache loads such
  // a clip unrendered when a scene names it.
  void HandOver(MaterialCache& materials, AudioClipCache& clips, bool soundsPlay);

  // The work itself, on the calling thread.
  static Made Make(const std::filesystem::path& assetDirectory, int buildIndex, std::vector<std::string> alsoPaths);

 private:
  std::future<Made> work_;
};

}  // namespace nf
