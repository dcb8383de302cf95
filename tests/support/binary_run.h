// Runs the real `nightfort` binary as a user or CI would, capturing its streams and
// exit code; the Program fixture keeps every stored file of a run in a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_world.h"

namespace nf::testing {

struct BinaryRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs `binary` with `arguments` (already quoted for the shell), capturing both streams;
// in `workingFolder` when one is given, else in the test's own.
BinaryRun RunBinary(const std::string& binary, const std::string& arguments, const TempDirectory& scratch,
                    const std::filesystem::path& workingFolder = {});

class Program : public ::testing::Test {
 protected:
  // Keeps the run's stored files in the scratch folder.
  std::string profileOption() const {
    return "--profile '" + profilePath().string() + "' --analytics '" + (scratch.path() / "analytics.jsonl").string() + "'";
  }
  std::filesystem::path profilePath() const { return scratch.path() / "profile.sqlite3"; }
  // Runs the game built with the tests.
  BinaryRun Nightfort(const std::string& arguments) const;
  TempDirectory scratch;
};

}  // namespace nf::testing
