// The stored profile's two costs per frame: reads from the in-memory cache (the armory and
// the mission read dozens of keys) and the end-of-frame commit with synchronous writes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/game_sized_profile.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "state/profile_keys.h"

namespace {

namespace fs = std::filesystem;

// A temporary directory holding one profile, removed when the benchmark ends.
class ScratchProfile {
 public:
  ScratchProfile() {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("nightfort-prefs-bench-" + std::to_string(random()));
    log_.SetEchoToStderr(false);
    nf::Result<std::unique_ptr<nf::PlayerPrefs>> opened = nf::PlayerPrefs::Open(dir_ / "profile.sqlite3", log_);
    // A failed open leaves prefs_ null, so each benchmark checks prefs() before it fills or reads
    // the profile.
    if (opened) prefs_ = std::move(*opened);
  }
  ~ScratchProfile() {
    // Destroys the store before its directory is deleted; left to the member destructors, it would
    // still be open during remove_all.
    prefs_.reset();
    // With an error code, a filesystem error during cleanup is ignored rather than thrown out of
    // the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  ScratchProfile(const ScratchProfile&) = delete;
  ScratchProfile& operator=(const ScratchProfile&) = delete;

  nf::PlayerPrefs* prefs() const { return prefs_.get(); }

 private:
  fs::path dir_;
  nf::Log log_;
  std::unique_ptr<nf::PlayerPrefs> prefs_;
};

void BM_GetIntFromCache(benchmark::State& state) {
  ScratchProfile profile;
  if (profile.prefs() == nullptr) {
    state.SkipWithError("cannot open a profile in the temporary directory");
    return;
  }
  nf::bench::FillGameSizedProfile(*profile.prefs());
  const std::string key = nf::ProfileKeys::GunMagazine("Gun7");
  // Borrows key's characters, so key must outlive the loop; preparing both here keeps key building
  // out of the timing.
  const std::string_view view = key;
  for (auto _ : state) {
    benchmark::DoNotOptimize(profile.prefs()->GetInt(view));
  }
}
BENCHMARK(BM_GetIntFromCache);

void BM_CommitTenChangedKeys(benchmark::State& state) {
  ScratchProfile profile;
  if (profile.prefs() == nullptr) {
    state.SkipWithError("cannot open a profile in the temporary directory");
    return;
  }
  nf::PlayerPrefs& prefs = *profile.prefs();
  nf::bench::FillGameSizedProfile(prefs);
  // Writes out whatever the fill left pending, so the first timed commit isn't charged for it.
  if (!prefs.Commit()) {
    state.SkipWithError("the first commit failed");
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 10; ++i) keys.push_back(nf::ProfileKeys::GunScope("Gun" + std::to_string(i)));
  int round = 0;
  for (auto _ : state) {
    // Rises before the writes, so Gun0 to Gun9 all get 1, then 2, and no iteration repeats the
    // previous one's value.
    ++round;
    for (const std::string& key : keys) prefs.SetInt(key, round);
    if (!prefs.Commit()) {
      // SkipWithError only marks the run as failed; the break is what leaves the loop.
      state.SkipWithError("a commit failed");
      break;
    }
  }
}
BENCHMARK(BM_CommitTenChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
