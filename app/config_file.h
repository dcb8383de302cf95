// The configuration file (assets/config.json, or --config): read once at start and checked
// whole before anything runs — every key known, every value of its kind, the ad ids in the
// formats of the networks this build installs, the local networks' settings in range — so a
// fault is one error line naming the file and the key, and the run ends with exit 3.
#pragma once

#include <filesystem>

#include "engine/core/field_codec.h"
#include "engine/core/status.h"

namespace nf {

// The checked configuration; the error starts with the file's path.
Result<Json> LoadConfigFile(const std::filesystem::path& path);

// The same checks on a document already read; errors start with `label`.
Status CheckConfig(const Json& config, const std::string& label);

}  // namespace nf
