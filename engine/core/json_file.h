// The one way data files are read as JSON: scenes, prefabs, materials, sound recipes,
// animator controllers, the build list and the configuration all come through here. A
// file that is not a regular file (a folder, a FIFO that would block), is too large, nests
// deeper than the loaders' recursion may go, or does not parse — including a number too
// large for a double — is an error naming the file and where it went wrong; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/file_kind.h"
#include "engine/core/status.h"

namespace nf {

// Arrays and objects nested deeper than this are refused. Every walk over a document
// (the scene loader's children, copies, dumps in error messages) recurses once per level,
// so this bounds their stack. The shipped files nest at most 14 deep.
constexpr int kMaxJsonDepth = 64;
// Larger files are refused before they are read; the mission scene is about 2 MB.
constexpr std::uintmax_t kMaxJsonFileBytes = 64u << 20;

// Parses `text`; errors start with `label` (usually the file's path).
Result<nlohmann::json> ParseJsonText(std::string_view text, std::string_view label);

// Reads and parses a JSON file; the error names the file and where parsing failed.
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path);

// Whether `name` names a file inside the asset folder and nothing else: relative, no
// "..", no empty part, only letters, digits, '_', '-', '.', ' ' and '/'. Names that data
// files give for other data files (prefabs, children files) are checked with it.
bool IsSafeAssetName(std::string_view name);

}  // namespace nf
