// kill9: proves that the stored profile survives a SIGKILL at any moment. Each trial starts
// the game headless on one profile in the armory, where the bot buys what the next mission
// of the campaign recommends while the cash allows, continues and plays the mission; it is
// killed with SIGKILL at a random moment: a quarter of the trials in the frames around the
// clear (when the reward and the unlock are committed), a quarter in the first seconds (the
// armory's purchases), a quarter anywhere, and one in four runs to its end. Every eighth
// trial instead watches the armory's free-cash video (a script presses the button and
// closes the played-out video) and is killed anywhere in it. After every kill the profile
// must pass PRAGMA integrity_check, hold every purchase and clear whole or not at all — the
// cash plus the cash spent ("SpendVirtualCurrency", which every purchase raises in the same
// frame that takes the cash and gives the goods) is exactly the rewards of the missions
// "UnlockedLevels" counts plus 100 for each free-cash video stored, so a reward without its
// unlock, cash taken without its purchase recorded, or the reverse, shows — and a new game
// process must open the profile and report the same values.
//
//   kill9 [--trials N] [--seed S] [--game PATH] [--work DIR]
//
// Prints one line per failure and a summary; exit 0 when every trial passed, 1 otherwise.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/level_table.h"
#include "state/profile_keys.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCampaignMissions = 10;
constexpr int kDefaultTrials = 200;
// Around the clear: kills this long before and after the moment a clean run reached it.
constexpr double kNearClearSeconds = 0.25;
// The armory's part of a run: its purchases happen in these first seconds.
constexpr double kArmorySeconds = 2.0;
// The free-cash video: its reward, and the script that watches it in the armory of mission 1.
constexpr long long kFreeCashReward = 100;
constexpr int kFreeCashEvery = 8;
constexpr const char* kFreeCashScript = "wait 1\nclick freeCashButton\nwait 40\nclick ad-close\nwait 0.5\nquit\n";

struct Settings {
  int trials = kDefaultTrials;
  std::uint64_t seed = 1;
  fs::path game;
  fs::path work;
};

// The values a trial checks, as the file holds them.
struct Stored {
  bool ok = false;
  std::string problem;
  long long cash = 0;
  long long unlocked = 0;
  long long spent = 0;  // "SpendVirtualCurrency"
};

enum class Run { Read, Campaign, FreeCash };

std::vector<std::string> GameArguments(const Settings& settings, int mission, const fs::path& profile, Run run) {
  std::vector<std::string> args = {settings.game.string(), "--headless", "--profile", profile.string(), "--analytics",
                                   (settings.work / "analytics.jsonl").string(), "--report", "json"};
  if (run == Run::FreeCash) {
    args.insert(args.end(), {"--scene", "3", "--level", "1", "--frames", "40000", "--script",
                             (settings.work / "free_cash.txt").string()});
  } else if (run == Run::Campaign) {
    for (const char* a : {"--scene", "3", "--autoplay", "--quit-on-outcome", "--frames", "40000", "--level"}) {
      args.emplace_back(a);
    }
    args.push_back(std::to_string(mission));
  } else {
    args.insert(args.end(), {"--frames", "1"});
  }
  return args;
}

// Starts the game with its output in `out`; the child's pid.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& out) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (!freopen(out.c_str(), "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
  execv(argv[0], argv.data());
  _exit(127);
}

int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

long long ExpectedCash(long long unlocked) {
  long long cash = 0;
  for (int mission = 1; mission <= unlocked; ++mission) cash += nf::FindLevelRow(mission)->reward;
  return cash;
}

// Reads the file as an outside tool would: integrity first, then the two keys.
Stored Inspect(const fs::path& profile) {
  Stored stored;
  if (!fs::exists(profile)) {
    stored.ok = true;  // killed before the file was made: nothing was stored, nothing lost
    return stored;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(profile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    stored.problem = "cannot open: " + std::string(sqlite3_errmsg(db));
    sqlite3_close(db);
    return stored;
  }
  auto scalar = [db](const char* sql, std::string& text) {
    sqlite3_stmt* stmt = nullptr;
    bool row = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
    if (row) {
      const unsigned char* value = sqlite3_column_text(stmt, 0);
      text = value ? reinterpret_cast<const char*>(value) : "";
    }
    sqlite3_finalize(stmt);
    return row;
  };
  std::string integrity;
  if (!scalar("PRAGMA integrity_check", integrity) || integrity != "ok") {
    stored.problem = "integrity_check: " + (integrity.empty() ? std::string(sqlite3_errmsg(db)) : integrity);
  } else {
    std::string count;
    const bool hasTable = scalar("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", count) && count == "1";
    std::string cash = "0", unlocked = "0", spent = "0";
    if (hasTable) {
      const std::string select = "SELECT value FROM prefs WHERE key = '";
      scalar((select + std::string(nf::ProfileKeys::CurrentCash) + "'").c_str(), cash);
      scalar((select + std::string(nf::ProfileKeys::UnlockedLevels) + "'").c_str(), unlocked);
      scalar((select + std::string(nf::ProfileKeys::SpendVirtualCurrency) + "'").c_str(), spent);
    }
    stored.cash = std::atoll(cash.c_str());
    stored.unlocked = std::atoll(unlocked.c_str());
    stored.spent = std::atoll(spent.c_str());
    stored.ok = true;
  }
  sqlite3_close(db);
  return stored;
}

void RemoveProfile(const fs::path& profile) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal", "-lock"}) {
    std::error_code ignored;
    fs::remove(fs::path(profile.string() + suffix), ignored);
  }
}

Settings ParseArguments(int argc, char** argv) {
  Settings settings;
  settings.game = fs::path(argv[0]).parent_path().parent_path() / "nightfort";
  settings.work = fs::temp_directory_path() / ("nightfort-kill9-" + std::to_string(getpid()));
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--trials") {
      settings.trials = std::max(1, std::atoi(value.c_str()));
    } else if (option == "--seed") {
      settings.seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (option == "--game") {
      settings.game = value;
    } else if (option == "--work") {
      settings.work = value;
    } else {
      std::cerr << "kill9: unknown option " << option << "\n";
      std::exit(2);
    }
  }
  if (argc % 2 == 0) {
    std::cerr << "usage: kill9 [--trials N] [--seed S] [--game PATH] [--work DIR]\n";
    std::exit(2);
  }
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = ParseArguments(argc, argv);
  fs::create_directories(settings.work);
  const fs::path profile = settings.work / "profile.sqlite3";
  const fs::path out = settings.work / "out.json";
  RemoveProfile(profile);
  std::ofstream(settings.work / "free_cash.txt") << kFreeCashScript;
  std::mt19937_64 random(settings.seed);
  double freeCashSeconds = -1;  // learned from the first free-cash run, left to finish
  long long freeCash = 0;       // the free cash the profile holds: cash + spent - the rewards
  std::vector<double> clearSeconds(kCampaignMissions + 1, -1);  // learned from runs left to finish
  int failures = 0, kills = 0, nearClear = 0, inArmory = 0, clears = 0, purchases = 0, videos = 0, videosKilled = 0;

  for (int trial = 1; trial <= settings.trials; ++trial) {
    Stored before = Inspect(profile);
    if (before.unlocked >= kCampaignMissions) {
      RemoveProfile(profile);
      before = Stored{true, "", 0, 0};
      freeCash = 0;
    }
    const bool watch = trial % kFreeCashEvery == 6;  // in place of a kill anywhere
    const int mission = static_cast<int>(before.unlocked) + 1;
    // The first run of a mission finishes, to learn when its clear is committed, and so
    // does one trial in four, so that the campaign moves on.
    double killAfter = -1;
    if (watch) {
      if (freeCashSeconds > 0) {
        killAfter = std::uniform_real_distribution<double>(0.0, freeCashSeconds)(random);
        ++videosKilled;
      }
    } else if (clearSeconds[mission] > 0 && trial % 4 != 3) {
      const double full = clearSeconds[mission];
      if (trial % 4 == 0) {
        killAfter = std::uniform_real_distribution<double>(std::max(0.0, full - kNearClearSeconds), full + 0.05)(random);
        ++nearClear;
      } else if (trial % 4 == 1) {
        killAfter = std::uniform_real_distribution<double>(0.0, std::min(kArmorySeconds, full))(random);
        ++inArmory;
      } else {
        killAfter = std::uniform_real_distribution<double>(0.0, full)(random);
      }
    }
    const Clock::time_point start = Clock::now();
    const pid_t game = Spawn(GameArguments(settings, mission, profile, watch ? Run::FreeCash : Run::Campaign), out);
    bool killed = false;
    int exitCode = -1;
    while (true) {
      int status = 0;
      if (waitpid(game, &status, WNOHANG) == game) {
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      if (killAfter >= 0 && elapsed >= killAfter) {
        kill(game, SIGKILL);
        WaitFor(game);
        killed = true;
        ++kills;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double ran = std::chrono::duration<double>(Clock::now() - start).count();

    auto fail = [&](const std::string& what) {
      ++failures;
      std::cout << "trial " << trial << " (mission " << mission << (killed ? ", killed after " : ", ran ") << ran
                << " s): " << what << "\n";
    };
    const Stored after = Inspect(profile);
    if (!after.ok) {
      fail(after.problem);
      RemoveProfile(profile);
      freeCash = 0;
      continue;
    }
    // A campaign trial leaves the free cash as it was; a free-cash trial adds one reward or none.
    const long long storedFreeCash = after.cash + after.spent - ExpectedCash(after.unlocked);
    if (storedFreeCash != freeCash && !(watch && storedFreeCash == freeCash + kFreeCashReward)) {
      fail("half a purchase, clear or video reward is stored: cash " + std::to_string(after.cash) + " and " +
           std::to_string(after.spent) + " spent with " + std::to_string(after.unlocked) +
           " missions unlocked (the rewards come to " + std::to_string(ExpectedCash(after.unlocked)) + ", the free cash to " +
           std::to_string(freeCash) + (watch ? " or one reward more)" : ")"));
    }
    if (watch && storedFreeCash == freeCash + kFreeCashReward) ++videos;
    freeCash = storedFreeCash;
    if (after.spent > before.spent) ++purchases;
    if (after.unlocked != before.unlocked && after.unlocked != before.unlocked + 1) {
      fail("unlocked went from " + std::to_string(before.unlocked) + " to " + std::to_string(after.unlocked));
    }
    if (!killed && watch) {
      if (exitCode != 0) fail("the free-cash run exited with " + std::to_string(exitCode));
      if (after.cash != before.cash + kFreeCashReward) fail("a free-cash video that ran to its end is not stored");
      if (freeCashSeconds < 0) freeCashSeconds = ran;
    } else if (!killed) {
      if (exitCode != 0) fail("the game exited with " + std::to_string(exitCode));
      const nlohmann::json report = nlohmann::json::parse(ReadText(out), nullptr, false);
      const bool cleared = report.is_object() && report.value("outcome", "") == "cleared";
      if (cleared) {
        ++clears;
        if (clearSeconds[mission] < 0) clearSeconds[mission] = ran;
        if (after.unlocked != before.unlocked + 1) fail("a clear that ran to its end is not stored");
      }
    }
    // A new process reads the profile and sees what the file holds.
    const pid_t reader = Spawn(GameArguments(settings, mission, profile, Run::Read), out);
    const int readerExit = WaitFor(reader);
    const nlohmann::json report = nlohmann::json::parse(ReadText(out), nullptr, false);
    if (readerExit != 0 || !report.is_object()) {
      fail("a new process could not read the profile (exit " + std::to_string(readerExit) + ")");
    } else if (report.value("cash", -1) != after.cash || report.value("unlockedLevels", -1) != after.unlocked) {
      fail("a new process reads cash " + std::to_string(report.value("cash", -1)) + " and " +
           std::to_string(report.value("unlockedLevels", -1)) + " unlocked, the file holds " +
           std::to_string(after.cash) + " and " + std::to_string(after.unlocked));
    }
  }
  std::cout << "kill9: " << settings.trials << " trials, " << kills << " killed (" << nearClear
            << " aimed at the frames around a clear, " << inArmory << " at the armory's), " << clears
            << " clears ran to their end, " << purchases << " trials stored purchases, " << videos
            << " free-cash videos stored (" << videosKilled << " video trials killed), " << failures << " failures\n";
  std::error_code ignored;
  fs::remove_all(settings.work, ignored);
  return failures == 0 ? 0 : 1;
}
