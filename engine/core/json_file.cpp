#include "engine/core/json_file.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/json_quick_parse.h"

namespace nf {
namespace {

// The byte offset at which arrays and objects first nest deeper than kMaxJsonDepth, or
// npos. Brackets inside strings do not count; the text need not be valid JSON.
std::size_t FindTooDeepNesting(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

Result<nlohmann::json> ParseJsonText(std::string_view text, std::string_view label) {
  using Parsed = Result<nlohmann::json>;
  // The quick reader refuses what nests too deep itself, so the scan for it runs only
  // on what is left to nlohmann.
  if (std::optional<nlohmann::json> quick = ParseJsonQuickly(text)) return std::move(*quick);
  if (const std::size_t deep = FindTooDeepNesting(text); deep != std::string_view::npos) {
    return Parsed::Error(std::string(label) + ": arrays and objects nest deeper than " +
                         std::to_string(kMaxJsonDepth) + " levels at byte " + std::to_string(deep));
  }
  nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!document.is_discarded()) return document;
  // Parse again to learn where and why it fails: a syntax error, or a number beyond a
  // double (nlohmann reports those as out_of_range, not as a parse error).
  std::string detail = "not valid JSON";
  try {
    nlohmann::json reparsed = nlohmann::json::parse(text);
    (void)reparsed;
  } catch (const nlohmann::json::exception& error) {
    detail += " (" + std::string(error.what()) + ")";
  }
  return Parsed::Error(std::string(label) + ": " + detail);
}

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path) {
  using Read = Result<nlohmann::json>;
  if (Status regular = CheckRegularFile(path); !regular) return regular;
  // The whole file in one read: the mission scene runs to megabytes, and copying it
  // through a string stream costs a fair part of parsing it.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  if (sizeError) return Read::Error(path.string() + ": cannot be read (" + sizeError.message() + ")");
  if (size > kMaxJsonFileBytes) {
    return Read::Error(path.string() + ": is " + std::to_string(size) + " bytes; a data file may have at most " +
                       std::to_string(kMaxJsonFileBytes));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Read::Error(path.string() + ": cannot be read");
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (!in) return Read::Error(path.string() + ": cannot be read");
  return ParseJsonText(text, path.string());
}

bool IsSafeAssetName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ' ' || c == '/';
  });
}

}  // namespace nf
