// Fuzzes the quick JSON reader against nlohmann's parser: wherever it gives a document,
// nlohmann's parser must accept the same bytes and make the same document of them, with
// every number stored as the same kind (signed, unsigned, double) and the same bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/json_quick_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<nlohmann::json> quick = nf::ParseJsonQuickly(text);
  if (!quick) return 0;
  const nlohmann::json reference = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (reference.is_discarded() || !nf::SameJsonDocument(*quick, reference)) std::abort();
  return 0;
}
