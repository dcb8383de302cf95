// Fuzzes the configuration check: any bytes as config.json.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/config_file.h"
#include "engine/core/json_file.h"

// Only input that parses as JSON reaches CheckConfig; its result is dropped, since a reported
// error is a normal outcome here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nf::Result<nlohmann::json> document =
      nf::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "config.json");
  if (!document) return 0;
  (void)nf::CheckConfig(*document, "config.json");
  return 0;
}
