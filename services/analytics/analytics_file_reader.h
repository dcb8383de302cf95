// Reads back an analytics file that FileAnalyticsSink wrote: one record per whole line.
// A torn line (a crash mid-write) or any other line that is not a whole record is
// skipped and counted. Tests, tools and reports call it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace nf {

struct AnalyticsRecord {
  std::string name;     // the event's name, e.g. "Start_Level_7"
  std::string session;  // the run that logged it
  std::string time;     // wall time, UTC, ISO 8601 with milliseconds
};

struct AnalyticsFile {
  std::vector<AnalyticsRecord> records;  // in file order
  int skippedLines = 0;                  // non-empty lines that are not whole records
};

Result<AnalyticsFile> ReadAnalyticsFile(const std::filesystem::path& path);

}  // namespace nf
