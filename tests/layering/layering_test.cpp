// The folders' order, read from the sources: every #include of every source file is
// checked against the layers — engine/ knows nothing of the game, framework/ nothing of
// the game's subsystems, no game folder reaches up to app/ or bot/, the scene folders
// (match/, armory/, frontend/) stand side by side, no two folders include each other, and
// only engine/ includes the platform libraries' headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nf::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(NIGHTFORT_ASSET_DIR).parent_path();

// The folders whose sources are checked; tests/ and bench/ may reach anything they test.
const std::vector<std::string> kFolders = {"app",     "bot",      "match",        "armory", "frontend", "presentation",
                                           "enemies", "player",   "framework",    "state",  "services", "engine",
                                           "tools"};
const std::set<std::string> kGameFolders = {"state",    "match",    "player",       "enemies",  "armory",
                                            "frontend", "services", "presentation", "framework"};
const std::set<std::string> kSceneFolders = {"match", "armory", "frontend"};
// Libraries that live behind engine/: the game includes none of their headers.
const std::vector<std::string> kPlatformHeaderPrefixes = {"SDL", "epoxy/", "GL/", "btBullet", "bullet/", "Recast",
                                                          "Detour", "DetourCrowd", "sqlite3"};

struct Include {
  fs::path file;  // relative to the source root
  int line;
  std::string target;  // the text between the quotes or brackets
  bool quoted;
};

// The target of an `#include "…"` or `#include <…>` line, and whether it was quoted.
std::optional<std::pair<std::string, bool>> ParseInclude(std::string_view line) {
  auto skipSpaces = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipSpaces();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipSpaces();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skipSpaces();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return std::nullopt;
  const bool quoted = line.front() == '"';
  const std::size_t end = line.find(quoted ? '"' : '>', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(line.substr(1, end - 1)), quoted};
}

std::vector<Include> ReadIncludes() {
  std::vector<Include> includes;
  for (const std::string& folder : kFolders) {
    const fs::path dir = kSourceRoot / folder;
    if (!fs::exists(dir)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string text;
      int line = 0;
      while (std::getline(in, text)) {
        ++line;
        if (auto include = ParseInclude(text)) {
          includes.push_back({fs::relative(entry.path(), kSourceRoot), line, include->first, include->second});
        }
      }
    }
  }
  return includes;
}

std::string TopFolder(const fs::path& path) { return path.begin()->string(); }

// Why `from` may not include `to`, or empty when it may.
std::string Forbidden(const std::string& from, const std::string& to) {
  if (from == to) return {};
  if (from == "engine") return "engine/ includes nothing of the game";
  if (from == "framework" && (to == "player" || to == "enemies" || kSceneFolders.contains(to))) {
    return "framework/ includes nothing of player/, enemies/, match/, armory/ or frontend/";
  }
  if (kGameFolders.contains(from) && (to == "app" || to == "bot")) return "no game folder includes app/ or bot/";
  if (kSceneFolders.contains(from) && kSceneFolders.contains(to)) return "the scene folders do not include each other";
  if (from == "tools" && to == "bot") return "tools/ build content, they do not play";
  return {};
}

TEST(Layering, EveryIncludeFollowsTheFolderOrder) {
  const std::vector<Include> includes = ReadIncludes();
  ASSERT_GT(includes.size(), 500u) << "the sources were found under " << kSourceRoot;
  std::vector<std::string> violations;
  for (const Include& include : includes) {
    if (!include.quoted) continue;
    const fs::path target(include.target);
    if (std::find(kFolders.begin(), kFolders.end(), TopFolder(target)) == kFolders.end()) continue;
    const std::string why = Forbidden(TopFolder(include.file), TopFolder(target));
    if (!why.empty()) {
      violations.push_back(include.file.string() + ":" + std::to_string(include.line) + " includes " + include.target +
                           ": " + why);
    }
  }
  EXPECT_TRUE(violations.empty()) << [&] {
    std::string text;
    for (const std::string& v : violations) text += v + "\n";
    return text;
  }();
}

TEST(Layering, NoTwoFoldersIncludeEachOther) {
  std::map<std::pair<std::string, std::string>, std::string> firstInclude;  // (from, to) → where
  for (const Include& include : ReadIncludes()) {
    if (!include.quoted) continue;
    const std::string from = TopFolder(include.file);
    const std::string to = TopFolder(fs::path(include.target));
    if (from == to || std::find(kFolders.begin(), kFolders.end(), to) == kFolders.end()) continue;
    firstInclude.emplace(std::pair{from, to}, include.file.string() + ":" + std::to_string(include.line));
  }
  for (const auto& [edge, where] : firstInclude) {
    const auto back = firstInclude.find({edge.second, edge.first});
    if (edge.first < edge.second && back != firstInclude.end()) {
      ADD_FAILURE() << edge.first << "/ and " << edge.second << "/ include each other: " << where << " and "
                    << back->second;
    }
  }
}

TEST(Layering, OnlyTheEngineIncludesThePlatformLibraries) {
  std::vector<std::string> violations;
  for (const Include& include : ReadIncludes()) {
    const std::string from = TopFolder(include.file);
    if (!kGameFolders.contains(from)) continue;
    for (const std::string& prefix : kPlatformHeaderPrefixes) {
      if (include.target.starts_with(prefix)) {
        violations.push_back(include.file.string() + ":" + std::to_string(include.line) + " includes " + include.target);
      }
    }
  }
  EXPECT_TRUE(violations.empty()) << [&] {
    std::string text;
    for (const std::string& v : violations) text += v + "\n";
    return text;
  }();
}

}  // namespace
}  // namespace nf::testing
