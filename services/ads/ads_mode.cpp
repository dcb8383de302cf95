/*
 * Maps an ads mode to and from its spelling through one shared table, so both directions agree;
 * matching is exact, and text that fits no row becomes an error quoting it.
 */
#include "services/ads/ads_mode.h"

#include <array>
#include <cassert>
#include <string>
#include <utility>

namespace nf {
namespace {

// A new mode needs a row here, a larger array size and a mention in the error text below.
constexpr std::array<std::pair<std::string_view, AdsMode>, 4> kModes{{
    {"fill", AdsMode::Fill},
    {"nofill", AdsMode::NoFill},
    {"skip", AdsMode::Skip},
    {"slow", AdsMode::Slow},
}};

}  // namespace

Result<AdsMode> ParseAdsMode(std::string_view text) {
  for (const auto& [name, mode] : kModes) {
    if (text == name) return mode;
  }
  return Result<AdsMode>::Error("ads mode must be one of fill, nofill, skip or slow, got \"" + std::string(text) +
                                "\"");
}

std::string_view AdsModeName(AdsMode mode) {
  for (const auto& [name, value] : kModes) {
    if (value == mode) return name;
  }
  assert(false && "every AdsMode has a name");
  return {};
}

}  // namespace nf
