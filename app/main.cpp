// nightfort: parses the command line and runs the game (see app/program.h).
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  nf::Result<nf::Options> options = nf::ParseOptions(arguments);
  if (!options) {
    std::cerr << "nightfort: " << options.message() << "\n\n" << nf::UsageText();
    return nf::kExitBadOptions;
  }
  if (options->help) {
    std::cout << nf::UsageText();
    return 0;
  }
  return nf::RunProgram(*options);
}
