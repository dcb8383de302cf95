// Fuzzes the --script parser: any bytes as a script file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/script/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)nf::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  return 0;
}
