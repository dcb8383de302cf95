// Fuzzes the profile reader: any bytes as profile.sqlite3. The store must open it (or move
// it aside), read every key and commit a write, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("nightfort-fuzz-profile-" + std::to_string(getpid()));
  static nf::Log log;
  log.SetEchoToStderr(false);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / "profile.sqlite3";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  nf::Result<std::unique_ptr<nf::PlayerPrefs>> prefs = nf::PlayerPrefs::Open(path, log);
  if (!prefs) return 0;
  nf::PlayerPrefs& store = **prefs;
  (void)store.GetInt("CurrentCash");
  (void)store.GetFloat("Volume", 1.0f);
  (void)store.GetString("Name");
  store.SetInt("CurrentCash", store.GetInt("CurrentCash") + 1);
  (void)store.Commit();
  return 0;
}
