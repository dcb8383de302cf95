/*
 * Fills in an ad request through chained calls, each returning the builder itself. Test devices
 * and keywords accumulate, repeats included, while the single-valued settings keep the last value
 * given.
 */
#include "services/ads/ad_request.h"

namespace nf {

AdRequestBuilder& AdRequestBuilder::AddTestDevice(std::string deviceId) {
  request_.testDevices.push_back(std::move(deviceId));
  return *this;
}

AdRequestBuilder& AdRequestBuilder::AddKeyword(std::string keyword) {
  request_.keywords.push_back(std::move(keyword));
  return *this;
}

AdRequestBuilder& AdRequestBuilder::SetGender(Gender gender) {
  request_.gender = gender;
  return *this;
}

AdRequestBuilder& AdRequestBuilder::SetBirthday(CalendarDate birthday) {
  request_.birthday = birthday;
  return *this;
}

// Passing false still records an answer, which differs from never calling this.
AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool childDirected) {
  request_.tagForChildDirectedTreatment = childDirected;
  return *this;
}

AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
  // A repeated key replaces the earlier value.
  request_.extras.insert_or_assign(std::move(key), std::move(value));
  return *this;
}

}  // namespace nf
