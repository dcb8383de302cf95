/*
 * Parses the file line by line and keeps the records in file order; a line that fails the check
 * only raises a count, so the one error returned is for a file that cannot be opened.
 */
#include "services/analytics/analytics_file_reader.h"

#include <fstream>

#include "engine/core/field_codec.h"

namespace nf {
namespace {

bool ReadRecord(const std::string& line, AnalyticsRecord& record) {
  // With exceptions off, bad JSON comes back as a discarded value, which fails the object test
  // below.
  Json parsed = Json::parse(line, nullptr, false);
  if (!parsed.is_object()) return false;
  for (const char* key : {"name", "session", "time"}) {
    if (!parsed.contains(key) || !parsed[key].is_string()) return false;
  }
  record = {parsed["name"].get<std::string>(), parsed["session"].get<std::string>(), parsed["time"].get<std::string>()};
  return true;
}

}  // namespace

Result<AnalyticsFile> ReadAnalyticsFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<AnalyticsFile>::Error("analytics file " + path.string() + ": cannot open it");
  AnalyticsFile file;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    AnalyticsRecord record;
    if (ReadRecord(line, record)) {
      file.records.push_back(std::move(record));
    } else {
      ++file.skippedLines;
    }
  }
  return file;
}

}  // namespace nf
