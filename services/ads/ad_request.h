// AdRequest: what the game tells the main ad network about a load — test devices,
// keywords, the audience's gender and birthday, child-directed treatment and extra
// key-value pairs. The ad service builds them; the networks read them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nf {

enum class Gender { Unknown, Male, Female };

// A calendar day, as the network's targeting takes a birthday.
struct CalendarDate {
  int year = 1970;  // four digits
  int month = 1;    // 1–12
  int day = 1;      // 1–31
  bool operator==(const CalendarDate&) const = default;
};

struct AdRequest {
  // The network's own name for the emulator among the test devices.
  static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

  std::vector<std::string> testDevices;              // device ids that receive test ads, in order added
  std::vector<std::string> keywords;                 // targeting keywords, in order added
  Gender gender = Gender::Unknown;                   // the audience's gender; Unknown: not given
  std::optional<CalendarDate> birthday;              // the audience's birthday; empty: not given
  std::optional<bool> tagForChildDirectedTreatment;  // empty: not given
  std::map<std::string, std::string> extras;         // network-specific key-value pairs

  bool operator==(const AdRequest&) const = default;
};

// Builds a request step by step, as the network's request builder does.
class AdRequestBuilder {
 public:
  AdRequestBuilder& AddTestDevice(std::string deviceId);
  AdRequestBuilder& AddKeyword(std::string keyword);
  AdRequestBuilder& SetGender(Gender gender);
  AdRequestBuilder& SetBirthday(CalendarDate birthday);
  AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected);
  AdRequestBuilder& AddExtra(std::string key, std::string value);
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace nf
