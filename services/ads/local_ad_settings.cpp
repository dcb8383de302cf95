/*
 * Turns an optional configuration section into settings, starting from the defaults and
 * overwriting just the keys that are present. Unknown keys are rejected first, then the fields are
 * read in a fixed order and the first failure ends the reading. The readers share one error format
 * that names the full key, and the caller gets either complete settings or an error, not a
 * half-filled result.
 */
#include "services/ads/local_ad_settings.h"

#include <algorithm>
#include <iterator>

namespace nf {
namespace {

constexpr const char* kSection = "ads.localNetworks";

// A number shows its value (a wrong sign is the usual slip), anything else its kind.
Status Fail(const std::string& key, const std::string& expected, const Json& got) {
  // For a loadSeconds of -1 the message ends in "must be seconds, 0 or more and at most 3600, got
  // -1".
  return Status::Error("the configuration's \"" + std::string(kSection) + "." + key + "\" must be " + expected +
                       ", got " + (got.is_number() ? got.dump() : JsonKind(got)));
}

// Latencies and play lengths beyond an hour are typos; they would also overflow the frame
// counts a headless run turns them into.
constexpr double kLongestSeconds = 3600;
constexpr double kLargestReward = 1'000'000;

// A key read below must be listed here and in the unknown-key message, or a configuration that
// uses it is refused.
constexpr const char* kKeys[] = {"loadSeconds",      "slowLoadSeconds", "adSeconds",    "rewardedSeconds",
                                 "skipAfterSeconds", "rewardType",      "rewardAmount", "noFillMessage",
                                 "placements"};

// A number of at least 0 (above 0 unless `zeroAllowed`) and at most `max`; `unit` names it
// in the message.
Status ReadNumber(const Json& section, const std::string& key, bool zeroAllowed, const std::string& unit, double max,
                  double& out) {
  // An absent key is a success that leaves `out` at its default.
  if (!section.contains(key)) return Status::Ok();
  const Json& value = section[key];
  // The kind is tested first, so the conversions to double run on numbers only. The limits
  // themselves pass where zero is allowed: loadSeconds takes both 0 and 3600, while adSeconds
  // refuses 0.
  if (!value.is_number() || value.get<double>() < 0 || (!zeroAllowed && value.get<double>() == 0) ||
      value.get<double>() > max) {
    // Any maximum other than kLongestSeconds is printed as 1000000, so a third limit needs its own
    // text here.
    const std::string limit = max == kLongestSeconds ? "3600" : "1000000";
    return Fail(key, unit + (zeroAllowed ? ", 0 or more" : ", more than 0") + " and at most " + limit, value);
  }
  out = value.get<double>();
  return Status::Ok();
}

Status ReadString(const Json& section, const std::string& key, std::string& out) {
  if (!section.contains(key)) return Status::Ok();
  if (!section[key].is_string()) return Fail(key, "a string", section[key]);
  out = section[key].get<std::string>();
  return Status::Ok();
}

Status ReadPlacements(const Json& section, std::vector<LocalPlacement>& out) {
  if (!section.contains("placements")) return Status::Ok();
  const Json& placements = section["placements"];
  if (!placements.is_object()) return Fail("placements", "an object of placements by name", placements);
  for (const auto& [id, placement] : placements.items()) {
    // Here "rewarded" has no default: a placement without it is an error. Further keys inside a
    // placement are ignored.
    if (!placement.is_object() || !placement.contains("rewarded") || !placement["rewarded"].is_boolean()) {
      return Fail("placements." + id, "an object {\"rewarded\": true or false}", placement);
    }
    out.push_back({id, placement["rewarded"].get<bool>()});
  }
  return Status::Ok();
}

}  // namespace

Result<LocalAdSettings> ReadLocalAdSettings(const Json& config) {
  LocalAdSettings settings;
  // No section, or an "ads" that is not an object, means all defaults.
  if (!config.is_object() || !config.contains("ads") || !config["ads"].is_object() ||
      !config["ads"].contains("localNetworks")) {
    return settings;
  }
  const Json& section = config["ads"]["localNetworks"];
  if (!section.is_object()) {
    return Status::Error("the configuration's \"" + std::string(kSection) + "\" must be an object, got " +
                         JsonKind(section));
  }
  // A misspelt key would otherwise go unnoticed and leave its default in force.
  for (const auto& item : section.items()) {
    if (std::find(std::begin(kKeys), std::end(kKeys), item.key()) != std::end(kKeys)) continue;
    return Status::Error("the configuration's \"" + std::string(kSection) + "\" has an unknown key \"" + item.key() +
                         "\" (the keys here are: loadSeconds, slowLoadSeconds, adSeconds, rewardedSeconds, "
                         "skipAfterSeconds, rewardType, rewardAmount, noFillMessage, placements)");
  }
  // Each step runs only while the earlier ones succeeded, so with both loadSeconds and adSeconds
  // out of range the message names loadSeconds.
  Status read = ReadNumber(section, "loadSeconds", true, "seconds", kLongestSeconds, settings.loadSeconds);
  if (read) read = ReadNumber(section, "slowLoadSeconds", true, "seconds", kLongestSeconds, settings.slowLoadSeconds);
  if (read) read = ReadNumber(section, "adSeconds", false, "seconds", kLongestSeconds, settings.adSeconds);
  if (read) read = ReadNumber(section, "rewardedSeconds", false, "seconds", kLongestSeconds, settings.rewardedSeconds);
  if (read) read = ReadNumber(section, "skipAfterSeconds", true, "seconds", kLongestSeconds, settings.skipAfterSeconds);
  if (read) read = ReadString(section, "rewardType", settings.rewardType);
  if (read) read = ReadNumber(section, "rewardAmount", true, "a number", kLargestReward, settings.rewardAmount);
  if (read) read = ReadString(section, "noFillMessage", settings.noFillMessage);
  if (read) read = ReadPlacements(section, settings.placements);
  if (!read) return read;
  return settings;
}

}  // namespace nf
