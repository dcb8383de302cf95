/*
 * Builds an ordered list of candidate folders and takes the first that holds build.json.
 * AssetDirectoryCandidates works on path text alone; FindAssetDirectory does the disk checks and
 * puts the same list into its error message.
 */
#include "app/asset_location.h"

namespace nf {
namespace {

constexpr const char* kBuildList = "build.json";

}  // namespace

std::vector<std::filesystem::path> AssetDirectoryCandidates(const std::filesystem::path& executable,
                                                            const std::optional<std::filesystem::path>& dataOption) {
  // An explicit folder is the whole list, so a wrong --data fails instead of falling back to
  // another copy of the data.
  if (dataOption) return {*dataOption};
  if (executable.empty()) return {};
  // /usr/bin/nightfort gives /usr/bin/assets, then /usr/share/nightfort once the ".." is folded
  // away.
  const std::filesystem::path folder = executable.parent_path();
  return {folder / "assets", (folder / ".." / "share" / "nightfort").lexically_normal()};
}

Result<std::filesystem::path> FindAssetDirectory(const std::filesystem::path& executable,
                                                 const std::optional<std::filesystem::path>& dataOption) {
  const std::vector<std::filesystem::path> candidates = AssetDirectoryCandidates(executable, dataOption);
  for (const auto& candidate : candidates) {
    // With the error code overload, a folder that cannot be examined counts as a miss and does not
    // throw.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate / kBuildList, ec)) return candidate;
  }
  if (dataOption) {
    return Result<std::filesystem::path>::Error("--data " + dataOption->string() + ": no " + kBuildList +
                                                " there; name the folder that holds the game's data");
  }
  std::string looked;
  for (const auto& candidate : candidates) looked += (looked.empty() ? "" : ", ") + candidate.string();
  if (looked.empty()) looked = "nowhere: the binary's own path is unknown";
  return Result<std::filesystem::path>::Error("cannot find the game's data (a folder holding " + std::string(kBuildList) +
                                              "); looked in " + looked + "; name it with --data DIR");
}

}  // namespace nf
