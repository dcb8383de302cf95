// The level selection's mission statements: one short text per mission number, 1 to 50
// (the selection offers missions 1 to GameConstantsLocal::maxLevels). The texts are the
// game's own, kept exactly as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nf {

inline constexpr int32_t kMissionStatementCount = 50;

// The statement of `levelNo`, or none outside 1 to kMissionStatementCount.
std::optional<std::string_view> MissionStatementFor(int32_t levelNo);

}  // namespace nf
