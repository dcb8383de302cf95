// The app's store page link for the rate panel: "https://" + the configured store host +
// "/store/apps/details?id=" + the app's identifier, the query value percent-encoded.
// GamePlay builds it when the player chooses to rate the app.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/core/status.h"

namespace nf {

// Percent-encodes everything but the unreserved characters (letters, digits, '-', '.',
// '_', '~'), with upper-case hex digits: "a b&c" → "a%20b%26c".
std::string UrlEncodeQueryValue(std::string_view value);

// The details page of `identifier` on the store named by `config`'s "storeHost" (a host
// name such as "play.google.com"). Fails when the host is missing or not a string.
Result<std::string> StoreDetailsLink(const Json& config, std::string_view identifier);

}  // namespace nf
