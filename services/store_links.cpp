#include "match/store_link.h"

namespace nf {

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string UrlEncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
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
  const auto host = config.find("storeHost");
  if (host == config.end() || !host->is_string() || host->get_ref<const std::string&>().empty()) {
    return Result<std::string>::Error(
        "configuration: \"storeHost\" must be the store's host name (a non-empty string) to open the rate link");
  }
  return "https://" + host->get<std::string>() + "/store/apps/details?id=" + UrlEncodeQueryValue(identifier);
}

}  // namespace nf
