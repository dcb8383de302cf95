// Fuzzes the animator-controller loader: any bytes as an animations/*.json file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/core/json_file.h"

// Bytes that are not JSON end the run early. The callback accepts every method name but "Nope", so
// an input can get either answer from it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nf::Result<nlohmann::json> document =
      nf::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!document) return 0;
  (void)nf::ParseAnimatorController(*document, "fuzz.json", [](std::string_view method) { return method != "Nope"; });
  return 0;
}
