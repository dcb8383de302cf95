/*
 * Builds each link in two steps: ConfiguredString fetches a required field or returns an error
 * that names it, then the link is joined from fixed text and the encoded query value. Errors pass
 * to the caller unchanged, and the first missing field ends the work, so the developer link
 * reports a bad host before it looks at the publisher.
 */
#include "services/store_links.h"

namespace nf {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// A configured non-empty string, or an error naming the field and what it is for.
Result<std::string> ConfiguredString(const Json& config, const char* field, const char* meaning) {
  // A configuration that is not an object is treated like a missing field, and the test below
  // stops before it dereferences the iterator.
  const auto found = config.is_object() ? config.find(field) : config.end();
  if (found == config.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
    return Result<std::string>::Error(std::string("configuration: \"") + field + "\" must be " + meaning +
                                      " (a non-empty string)");
  }
  return found->get<std::string>();
}

Result<std::string> StoreHost(const Json& config) {
  return ConfiguredString(config, "storeHost", "the store's host name, such as \"play.google.com\"");
}

}  // namespace

std::string UrlEncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    // Where char is signed, a byte from 0x80 up would be negative and index outside kHex. As
    // unsigned, the two UTF-8 bytes of "é", C3 and A9, become "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

Result<std::string> StoreDetailsLink(const Json& config, std::string_view identifier) {
  Result<std::string> host = StoreHost(config);
  if (!host) return host;
  return "https://" + *host + "/store/apps/details?id=" + UrlEncodeQueryValue(identifier);
}

Result<std::string> StoreDeveloperLink(const Json& config) {
  Result<std::string> host = StoreHost(config);
  if (!host) return host;
  Result<std::string> publisher = ConfiguredString(config, "publisherName", "the publisher's name on the store");
  if (!publisher) return publisher;
  return "https://" + *host + "/store/apps/developer?id=" + UrlEncodeQueryValue(*publisher);
}

Result<std::string> PrivacyPolicyLink(const Json& config) {
  Result<std::string> link = ConfiguredString(config, "privacyPolicyUrl", "the privacy policy's http or https link");
  if (!link) return link;
  if (!link->starts_with("https://") && !link->starts_with("http://")) {
    return Result<std::string>::Error("configuration: \"privacyPolicyUrl\" must start with https:// or http://, got \"" +
                                      *link + "\"");
  }
  return link;
}

}  // namespace nf
