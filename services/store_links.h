// The links the game opens, built from the configuration (assets/config.json): the app's
// store page, the publisher's page on the store and the privacy-policy document. Query
// values are percent-encoded. The mission's rate panel and the main menu open them.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/core/status.h"

namespace nf {

// Percent-encodes everything but the unreserved characters (letters, digits, '-', '.',
// '_', '~'), with upper-case hex digits: "a b&c" → "a%20b%26c".
std::string UrlEncodeQueryValue(std::string_view value);

// "https://" + "storeHost" + "/store/apps/details?id=" + `identifier`, the app's page on
// the store. Fails when the host is missing or not a non-empty string.
Result<std::string> StoreDetailsLink(const Json& config, std::string_view identifier);

// "https://" + "storeHost" + "/store/apps/developer?id=" + "publisherName", the
// publisher's page with its other games. Fails when either is missing or empty.
Result<std::string> StoreDeveloperLink(const Json& config);

// "privacyPolicyUrl" as configured: an http or https link. Fails otherwise.
Result<std::string> PrivacyPolicyLink(const Json& config);

}  // namespace nf
