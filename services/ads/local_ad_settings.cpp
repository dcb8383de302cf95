#include "services/ads/local_ad_settings.h"

namespace nf {
namespace {

constexpr const char* kSection = "ads.localNetworks";

// A number shows its value (a wrong sign is the usual slip), anything else its kind.
Status Fail(const std::string& key, const std::string& expected, const Json& got) {
  return Status::Error("the configuration's \"" + std::string(kSection) + "." + key + "\" must be " + expected +
                       ", got " + (got.is_number() ? got.dump() : JsonKind(got)));
}

// A number of at least 0 (above 0 unless `zeroAllowed`); `unit` names it in the message.
Status ReadNumber(const Json& section, const std::string& key, bool zeroAllowed, const std::string& unit, double& out) {
  if (!section.contains(key)) return Status::Ok();
  const Json& value = section[key];
  if (!value.is_number() || value.get<double>() < 0 || (!zeroAllowed && value.get<double>() == 0)) {
    return Fail(key, unit + (zeroAllowed ? ", 0 or more" : ", more than 0"), value);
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
  if (!config.is_object() || !config.contains("ads") || !config["ads"].is_object() ||
      !config["ads"].contains("localNetworks")) {
    return settings;
  }
  const Json& section = config["ads"]["localNetworks"];
  if (!section.is_object()) {
    return Status::Error("the configuration's \"" + std::string(kSection) + "\" must be an object, got " +
                         JsonKind(section));
  }
  Status read = ReadNumber(section, "loadSeconds", true, "seconds", settings.loadSeconds);
  if (read) read = ReadNumber(section, "slowLoadSeconds", true, "seconds", settings.slowLoadSeconds);
  if (read) read = ReadNumber(section, "adSeconds", false, "seconds", settings.adSeconds);
  if (read) read = ReadNumber(section, "rewardedSeconds", false, "seconds", settings.rewardedSeconds);
  if (read) read = ReadNumber(section, "skipAfterSeconds", true, "seconds", settings.skipAfterSeconds);
  if (read) read = ReadString(section, "rewardType", settings.rewardType);
  if (read) read = ReadNumber(section, "rewardAmount", true, "a number", settings.rewardAmount);
  if (read) read = ReadString(section, "noFillMessage", settings.noFillMessage);
  if (read) read = ReadPlacements(section, settings.placements);
  if (!read) return read;
  return settings;
}

}  // namespace nf
