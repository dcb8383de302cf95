// A quicker reader for the JSON of data files. nlohmann's parser sends every byte
// through a lexer that copies it into a token buffer one character at a time; the level
// files run to hundreds of kilobytes, and parsing them was half of a mission's load.
// This reader builds the same document straight from the text. Where it cannot be sure
// of agreeing with nlohmann's parser (text that is not JSON, a \u escape, a byte-order
// mark, an integer beyond 64 bits, a number out of a double's range) it gives nothing,
// and ParseJsonText leaves the text to nlohmann: what parses, what it parses to, and
// every error message stay nlohmann's.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nf {

// The document nlohmann's parser makes of `text`, or nothing (see above). Arrays and
// objects nested deeper than kMaxJsonDepth give nothing too.
std::optional<nlohmann::json> ParseJsonQuickly(std::string_view text);

// Whether two documents are equal as stored, which is what the quick reader promises:
// nlohmann's == compares numbers by value, this keeps signed, unsigned and double apart
// and compares doubles bit for bit (0.0 and -0.0 differ).
bool SameJsonDocument(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace nf
