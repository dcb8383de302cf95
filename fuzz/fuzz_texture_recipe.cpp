// Fuzzes the texture recipes: any bytes as a recipe object ({"recipe": "bricks", …}), made
// at a small size limit so that each run stays quick; the recipe's own checks still run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/json_file.h"
#include "engine/render/texture_recipes.h"

namespace {
constexpr int kFuzzTextureSizeLimit = 32;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nf::Result<nlohmann::json> document =
      nf::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!document) return 0;
  (void)nf::GenerateTexture(*document, "fuzz.json", kFuzzTextureSizeLimit);
  return 0;
}
