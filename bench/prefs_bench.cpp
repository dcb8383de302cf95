// The stored profile's two costs per frame: reads from the in-memory cache (the armory and
// the mission read dozens of keys) and the end-of-frame commit with synchronous writes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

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
    if (opened) prefs_ = std::move(*opened);
  }
  ~ScratchProfile() {
    prefs_.reset();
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

// A profile of the size the game keeps: ten guns with their upgrade and skin keys.
void FillProfile(nf::PlayerPrefs& prefs) {
  for (int gun = 0; gun < 10; ++gun) {
    const std::string name = "Gun" + std::to_string(gun);
    prefs.SetInt(nf::ProfileKeys::GunOwned(name), 1);
    prefs.SetInt(nf::ProfileKeys::GunScope(name), 2);
    prefs.SetInt(nf::ProfileKeys::GunRange(name), 3);
    prefs.SetInt(nf::ProfileKeys::GunStability(name), 1);
    prefs.SetInt(nf::ProfileKeys::GunMagazine(name), 4);
    prefs.SetInt(nf::ProfileKeys::GunDamage(name), 5);
    prefs.SetInt(nf::ProfileKeys::GunSilencer(name), 1);
    prefs.SetInt(nf::ProfileKeys::GunSelectedTexturePref(name), 2);
    for (int skin = 1; skin <= 5; ++skin) prefs.SetInt(nf::ProfileKeys::GunTexture(name, skin), 1);
  }
  prefs.SetInt(nf::ProfileKeys::CurrentCash, 12000);
  prefs.SetFloat(nf::ProfileKeys::Volume, 0.8f);
}

void BM_GetIntFromCache(benchmark::State& state) {
  ScratchProfile profile;
  if (profile.prefs() == nullptr) {
    state.SkipWithError("cannot open a profile in the temporary directory");
    return;
  }
  FillProfile(*profile.prefs());
  const std::string key = nf::ProfileKeys::GunMagazine("Gun7");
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
  FillProfile(prefs);
  if (!prefs.Commit()) {
    state.SkipWithError("the first commit failed");
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 10; ++i) keys.push_back(nf::ProfileKeys::GunScope("Gun" + std::to_string(i)));
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& key : keys) prefs.SetInt(key, round);
    if (!prefs.Commit()) {
      state.SkipWithError("a commit failed");
      break;
    }
  }
}
BENCHMARK(BM_CommitTenChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
