// TestWorld: a headless world for tests. It steps frames with a fixed frame time,
// captures log lines, and writes scene and prefab files into a temporary asset folder
// that is removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace nf::testing {

// A fresh directory under the system's temporary folder, removed with the object.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes `text` to the relative path, creating folders.
  void Write(const std::filesystem::path& relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

class TestWorld {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  TestWorld();
  World& world() { return world_; }
  Log& log() { return log_; }
  TempDirectory& assets() { return assets_; }

  void Step(int frames = 1, double frameSeconds = kFrameSeconds);
  // Steps until `seconds` of real (unscaled) time have passed; a frame of the platform
  // pause, which passes none, counts as `frameSeconds`.
  void StepSeconds(double seconds, double frameSeconds = kFrameSeconds);
  // Writes a scene file into the asset folder and makes it the active scene.
  Status LoadSceneText(std::string_view json, int buildIndex = -1);
  void WritePrefab(std::string_view name, std::string_view json) const;

 private:
  Log log_;
  TempDirectory assets_;
  World world_;
};

}  // namespace nf::testing
