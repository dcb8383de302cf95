/*
 * Gives a test its own asset folder on disk and a world built on it that the test advances frame
 * by frame. Scene text is written to a file there and then loaded from that file by the scene
 * manager.
 */
#include "tests/support/test_world.h"

#include <atomic>
#include <fstream>

#include <unistd.h>

#include "engine/core/scene_manager.h"

namespace nf::testing {

TempDirectory::TempDirectory() {
  static std::atomic<int> counter{0};
  // The process id separates tests running in parallel, the counter several directories in one
  // process: the second in process 4242 ends in "-4242-1".
  path_ = std::filesystem::temp_directory_path() /
          ("nightfort-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a killed run may have left a folder of this name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDirectory::~TempDirectory() {
  // The error-code overload keeps a failed removal from throwing out of the destructor, which
  // would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDirectory::Write(const std::filesystem::path& relative, std::string_view text) const {
  std::filesystem::path full = path_ / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << text;
}

namespace {
Log& QuietCapturingLog(Log& log) {
  log.SetEchoToStderr(false);
  log.StartCapture();
  return log;
}
}  // namespace

// Relies on log_ and assets_ being declared before world_, since members are built in that order.
TestWorld::TestWorld() : world_(QuietCapturingLog(log_), WorldSettings{assets_.path(), 1, true}) {}

void TestWorld::Step(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) world_.RunFrame(frameSeconds);
}

void TestWorld::StepSeconds(double seconds, double frameSeconds) {
  // The slack absorbs rounding: 0.1 s in ten 0.01 s frames could otherwise leave a sliver and run
  // an eleventh.
  double left = seconds - 1e-9;
  // A fatal error stops the clock: stop stepping with it.
  while (left > 0 && !world_.fatalError()) {
    const double before = world_.time().unscaledTime;
    world_.RunFrame(frameSeconds);
    // A frame of the platform pause passes no game time; it still lasts a frame here.
    const double passed = world_.time().unscaledTime - before;
    left -= passed > 0 ? passed : frameSeconds;
  }
}

Status TestWorld::LoadSceneText(std::string_view json, int buildIndex) {
  // Each call overwrites the same file.
  assets_.Write("scenes/test.json", json);
  return world_.sceneManager().LoadSceneFile(assets_.path() / "scenes/test.json", buildIndex);
}

void TestWorld::WritePrefab(std::string_view name, std::string_view json) const {
  assets_.Write(std::filesystem::path("prefabs") / (std::string(name) + ".json"), json);
}

}  // namespace nf::testing
