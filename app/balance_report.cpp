/*
 * Measures mission difficulty by running the game many times as child processes and gathering
 * their JSON reports. RunBalanceReport lays out the list of plays first; from then on an index
 * into that list identifies a play, while PlayName ties it to its files on disk. For each play a
 * profile is written, a child is started with its output sent to a file, and once the child has
 * ended the file is read back into the same list entry. BalanceCsv and BalanceChart are pure
 * functions of the finished list, so they run after the last child is reaped.
 */
#include "app/balance_report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/asset_location.h"
#include "armory/recommendation_table.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/texture.h"
#include "match/level_table.h"
#include "state/profile_keys.h"

extern char** environ;

namespace nf {

namespace {

constexpr int kParallelPlays = 4;        // processes at once: the machine is shared
constexpr int kFrameLimit = 60 * 600;    // frames a play may take before it counts as failed
constexpr int kChartWidth = 1200;
constexpr int kChartHeight = 520;

// A profile for one play: the gun chosen and owned, its properties at the mission's
// recommended levels.
Status WriteProfile(const std::filesystem::path& path, const std::string& gunName, int gun, int mission) {
  Log quiet;
  quiet.SetEchoToStderr(false);
  Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(path, quiet);
  if (!opened) return opened.status();
  PlayerPrefs& prefs = **opened;
  // The upgrade levels depend on the mission alone, so the guns of one mission are compared at
  // equal levels. The selection is stored by catalogue index, but ownership and levels are keyed
  // by the gun's name, so `gun` and `gunName` must belong to the same catalogue entry.
  const Recommendation levels = RecommendationFor(mission);
  prefs.SetInt(ProfileKeys::SelectedVehicle, gun);
  prefs.SetInt(ProfileKeys::GunOwned(gunName), 1);
  prefs.SetInt(ProfileKeys::GunScope(gunName), levels.scope);
  prefs.SetInt(ProfileKeys::GunRange(gunName), levels.range);
  prefs.SetInt(ProfileKeys::GunStability(gunName), levels.stability);
  prefs.SetInt(ProfileKeys::GunMagazine(gunName), levels.magzine);
  prefs.SetInt(ProfileKeys::GunDamage(gunName), levels.damage);
  // The values must be committed before the child starts, because it reads them from the file in a
  // process of its own.
  return prefs.Commit();
}

// Starts `binary` with `arguments`, its standard output into `out` (no shell: the paths
// are passed as they are).
Result<pid_t> Start(const std::filesystem::path& binary, const std::vector<std::string>& arguments,
                    const std::filesystem::path& out) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // O_TRUNC empties the report of an earlier run, so a play that prints nothing now cannot be
  // judged by old output. The error stream goes elsewhere to keep log lines out of the JSON.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // posix_spawn wants mutable, null-terminated strings. `words` owns them and must not grow once
  // argv holds pointers into it.
  std::vector<std::string> words{binary.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn returns its error number directly. On success the child runs on while this
  // function returns, and the caller has to reap it with waitpid.
  const int failed = posix_spawn(&child, binary.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) return Result<pid_t>::Error("cannot start " + binary.string());
  return child;
}

std::string ReadText(const std::filesystem::path& path) {
  // A file that cannot be opened yields an empty text, which the JSON parsers below reject like
  // any other malformed input.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The play as its run report tells it; nothing when the run crashed or printed no report.
std::optional<BalancePlay> ReadPlay(BalancePlay play, const std::string& report) {
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object and so
  // ends as nullopt. `play` is a copy, so the caller's entry is unchanged in that case.
  const nlohmann::json parsed = nlohmann::json::parse(report, nullptr, false);
  const std::optional<LevelRow> row = FindLevelRow(play.mission);
  if (!parsed.is_object() || !row) return std::nullopt;
  play.cleared = parsed.value("outcome", "") == "cleared";
  const float timeLeft = parsed.value("timeLeft", 0.0f);
  // With a countdown of 100 seconds and 35 left, the share used is 0.65. A report without timeLeft
  // counts as the whole countdown used. The clamp keeps the share in range when the remaining time
  // is negative or exceeds the countdown.
  play.timeUsed = std::clamp(1 - timeLeft / row->countdownSeconds, 0.0f, 1.0f);
  play.healthLeft = std::clamp(parsed.value("playerHealth", 0.0f) / row->playerHealth, 0.0f, 1.0f);
  play.shots = parsed.value("shots", 0);
  play.hits = parsed.value("hits", 0);
  return play;
}

// The guns' names in catalogue order, from assets/catalogue/guns.json ("guns"[i]."name").
Result<std::vector<std::string>> ReadGunNames(const std::filesystem::path& assets) {
  const std::filesystem::path file = assets / "catalogue" / "guns.json";
  const nlohmann::json document = nlohmann::json::parse(ReadText(file), nullptr, false);
  if (!document.is_object() || !document.contains("guns") || !document["guns"].is_array()) {
    return Result<std::vector<std::string>>::Error(file.string() + ": expected an object with a \"guns\" array");
  }
  // The position in this list is the gun number used throughout the report, so one bad entry fails
  // the whole read; skipping it would shift the guns after it.
  std::vector<std::string> names;
  for (const nlohmann::json& gun : document["guns"]) {
    if (!gun.is_object() || !gun.contains("name") || !gun["name"].is_string()) {
      return Result<std::vector<std::string>>::Error(file.string() + ": every entry of \"guns\" needs a \"name\" string");
    }
    names.push_back(gun["name"].get<std::string>());
  }
  return names;
}

// "m<mission>_g<gun>_s<seed>", the stem of a play's files. Appended piece by piece:
// GCC 12 misreads `"m" + std::to_string(...)` as an overlapping copy.
std::string PlayName(const BalancePlay& play) {
  // Mission 3, gun 1, seed 2 gives m3_g1_s2. The three numbers are unique to a play, so plays
  // running side by side do not share a report or profile.
  std::string name = "m";
  name += std::to_string(play.mission);
  name += "_g";
  name += std::to_string(play.gun);
  name += "_s";
  name += std::to_string(play.seed);
  return name;
}

void FillRect(std::vector<std::uint8_t>& pixels, int width, int height, int x0, int y0, int x1, int y1,
              std::array<std::uint8_t, 3> colour) {
  // The right and bottom edges are exclusive and the rectangle is clipped to the image, so callers
  // may pass coordinates outside it. An empty or reversed rectangle paints nothing. `pixels` must
  // already hold width * height * 4 bytes.
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      pixels[at] = colour[0];
      pixels[at + 1] = colour[1];
      pixels[at + 2] = colour[2];
      pixels[at + 3] = 255;
    }
  }
}

}  // namespace

std::string BalanceCsv(const std::vector<BalancePlay>& plays) {
  std::string csv = "mission,gun,seed,outcome,time_used,health_left,shots,hits\n";
  // Five integers of at most 11 characters, a 7-letter outcome, two shares of 5 and 8 separators
  // come to 80, so a row fits with room to spare while the shares lie in 0-1.
  char line[160];
  for (const BalancePlay& p : plays) {
    std::snprintf(line, sizeof line, "%d,%d,%d,%s,%.3f,%.3f,%d,%d\n", p.mission, p.gun, p.seed,
                  p.cleared ? "cleared" : "failed", static_cast<double>(p.timeUsed), static_cast<double>(p.healthLeft),
                  p.shots, p.hits);
    csv += line;
  }
  return csv;
}

std::vector<std::uint8_t> BalanceChart(const std::vector<BalancePlay>& plays, int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  FillRect(pixels, width, height, 0, 0, width, height, {22, 22, 28});
  const std::array<std::array<std::uint8_t, 3>, kBalanceGuns> gunColours{{
      {200, 200, 210}, {90, 160, 230}, {230, 140, 60}, {120, 200, 110}, {210, 90, 200}}};
  // At 1200x520 the plot is 460 pixels high, a mission's group 114 wide and a bar slot (114 - 12)
  // / 5 = 20 wide; the 12 leaves a gap between groups.
  const int margin = 30;
  const int plotHeight = height - 2 * margin;
  const int groupWidth = (width - 2 * margin) / kBalanceMissions;
  const int barWidth = (groupWidth - 12) / kBalanceGuns;
  // Rows count downwards, hence 1 - share: at height 520 a share of 1 lands on row 30, 0.5 on row
  // 260 and 0 on row 490.
  auto rowAt = [&](float share) { return margin + static_cast<int>((1 - share) * static_cast<float>(plotHeight)); };
  // The target band of time used, 40-70 % of the countdown.
  for (float guide : {0.4f, 0.7f}) FillRect(pixels, width, height, margin, rowAt(guide), width - margin, rowAt(guide) + 1, {60, 140, 60});
  // Guides and baseline are painted before the bars, so a bar covers the guides it crosses. Bars
  // end just above the baseline because their lower edge is exclusive.
  FillRect(pixels, width, height, margin, rowAt(0), width - margin, rowAt(0) + 1, {120, 120, 130});
  for (int mission = 1; mission <= kBalanceMissions; ++mission) {
    for (int gun = 0; gun < kBalanceGuns; ++gun) {
      int played = 0, cleared = 0;
      float used = 0;
      for (const BalancePlay& p : plays) {
        if (p.mission != mission || p.gun != gun) continue;
        ++played;
        if (p.cleared) {
          ++cleared;
          used += p.timeUsed;
        }
      }
      // Skipping an unplayed pair avoids dividing by zero below. It looks the same as a gun that
      // cleared nothing, whose bar has no height and gets no tick.
      if (played == 0) continue;
      // Mission 2, gun 3 at width 1200 starts at 30 + 114 + 6 + 60 = 210. Its bar ends before 228,
      // which leaves 2 pixels to the next one.
      const int x0 = margin + (mission - 1) * groupWidth + 6 + gun * barWidth;
      const float rate = static_cast<float>(cleared) / static_cast<float>(played);
      FillRect(pixels, width, height, x0, rowAt(rate), x0 + barWidth - 2, rowAt(0), gunColours[static_cast<std::size_t>(gun)]);
      // The mean covers cleared plays only, since a failed play says nothing about how long a
      // clear takes. The tick uses the same vertical scale as the bar but another quantity, so it
      // can float above a short bar. It is 3 rows high and sticks out a pixel on either side.
      if (cleared > 0) {
        const int tick = rowAt(used / static_cast<float>(cleared));
        FillRect(pixels, width, height, x0 - 1, tick - 1, x0 + barWidth - 1, tick + 2, {255, 255, 255});
      }
    }
  }
  return pixels;
}

Status RunBalanceReport(const std::filesystem::path& binary, const std::filesystem::path& folder,
                        const std::optional<std::filesystem::path>& data) {
  std::error_code ec;
  std::filesystem::create_directories(folder / "plays", ec);
  if (ec) return Status::Error(folder.string() + ": cannot be created (" + ec.message() + ")");
  const Result<std::filesystem::path> assets = FindAssetDirectory(binary, data);
  if (!assets) return assets.status();
  Result<std::vector<std::string>> names = ReadGunNames(*assets);
  if (!names) return names.status();
  // Filled completely before the first start and not resized afterwards, so indices and references
  // into it stay valid. The order is mission, gun, seed: 10 * 5 * 5 = 250 plays.
  std::vector<BalancePlay> plays;
  for (int mission = 1; mission <= kBalanceMissions; ++mission) {
    for (int gun = 0; gun < kBalanceGuns; ++gun) {
      for (int seed = 1; seed <= kBalanceSeeds; ++seed) plays.push_back({mission, gun, seed});
    }
  }
  if (names->size() < static_cast<std::size_t>(kBalanceGuns)) return Status::Error("the gun catalogue names fewer than five guns");
  // Several plays at once, each its own process with its own profile.
  std::vector<std::pair<pid_t, std::size_t>> running;
  std::vector<std::size_t> unreported;  // plays whose run crashed or printed no report
  auto finishOne = [&]() {
    int status = 0;
    // Waits for whichever child ends first, and a pid that is not in `running` is ignored. The
    // exit status is not consulted: the report file alone decides the result.
    const pid_t done = waitpid(-1, &status, 0);
    auto it = std::find_if(running.begin(), running.end(), [done](const auto& r) { return r.first == done; });
    if (it == running.end()) return;
    BalancePlay& play = plays[it->second];
    const std::string stem = PlayName(play);
    if (std::optional<BalancePlay> read = ReadPlay(play, ReadText(folder / "plays" / (stem + ".json")))) {
      play = *read;
    } else {
      // The entry keeps its defaults, so its row reads as failed with zero shots; this list is
      // what tells it from a real defeat.
      unreported.push_back(it->second);
    }
    running.erase(it);
  };
  for (std::size_t i = 0; i < plays.size(); ++i) {
    const BalancePlay& play = plays[i];
    const std::string stem = PlayName(play);
    const std::filesystem::path profile = folder / "plays" / (stem + ".sqlite3");
    // A profile left by an earlier report would carry its old values into this play. A file that
    // does not exist is no error here.
    std::filesystem::remove(profile, ec);
    if (Status written = WriteProfile(profile, (*names)[static_cast<std::size_t>(play.gun)], play.gun, play.mission); !written) {
      return written;
    }
    while (running.size() >= kParallelPlays) finishOne();
    std::vector<std::string> arguments{"--headless", "--scene", "4", "--level", std::to_string(play.mission),
                                       "--seed", std::to_string(play.seed), "--autoplay", "--quit-on-outcome",
                                       "--frames", std::to_string(kFrameLimit), "--report", "json", "--profile",
                                       profile.string(), "--analytics", (folder / "plays" / "analytics.jsonl").string()};
    // Passed on so that the child plays with the same data folder the gun names were read from.
    if (data) arguments.insert(arguments.end(), {"--data", data->string()});
    Result<pid_t> child = Start(binary, arguments, folder / "plays" / (stem + ".json"));
    if (!child) return child.status();
    // Children end in any order, so the pid is stored with the index of its play.
    running.emplace_back(*child, i);
  }
  while (!running.empty()) finishOne();
  std::ofstream csv(folder / "balance.csv");
  csv << BalanceCsv(plays);
  if (!csv) return Status::Error((folder / "balance.csv").string() + ": cannot be written");
  if (Status saved = SavePng(folder / "balance.png", kChartWidth, kChartHeight, BalanceChart(plays, kChartWidth, kChartHeight));
      !saved) {
    return saved;
  }
  // Their rows say failed, but a run that never reported is no verdict on the mission:
  // the report says which, so a broken build or data folder is not read as hard missions.
  if (!unreported.empty()) {
    // Entries arrive in the order the children ended; sorting the indices brings back mission, gun
    // and seed order for the message. The CSV and the chart have been written by this point, even
    // though an error is returned.
    std::sort(unreported.begin(), unreported.end());
    std::string listed;
    for (std::size_t i : unreported) listed += (listed.empty() ? "" : ", ") + PlayName(plays[i]);
    return Status::Error(std::to_string(unreported.size()) + " plays printed no run report (" + listed + "); see " +
                         (folder / "plays").string() + " and run one by hand");
  }
  return Status::Ok();
}

}  // namespace nf
