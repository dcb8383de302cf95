/*
 * Runs a program through the shell and collects its output, errors and exit code. A pipe from
 * popen carries only standard output, so standard error goes through a file in the scratch folder.
 */
#include "tests/support/binary_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace nf::testing {

BinaryRun RunBinary(const std::string& binary, const std::string& arguments, const TempDirectory& scratch,
                    const std::filesystem::path& workingFolder) {
  std::string errFile = (scratch.path() / "stderr.txt").string();
  std::string command = "'" + binary + "' " + arguments + " 2>'" + errFile + "'";
  if (!workingFolder.empty()) command = "cd '" + workingFolder.string() + "' && " + command;
  // Returned as it is when the shell cannot be started.
  BinaryRun run{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  // A run ended by a signal has no exit code and reports -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after pclose has waited for the program, so the file is complete.
  FILE* err = fopen(errFile.c_str(), "r");
  if (err) {
    while (size_t n = fread(buffer.data(), 1, buffer.size(), err)) run.err.append(buffer.data(), n);
    fclose(err);
  }
  return run;
}

BinaryRun Program::Nightfort(const std::string& arguments) const { return RunBinary(NIGHTFORT_BINARY, arguments, scratch); }

}  // namespace nf::testing
