/*
 * Judges an asset path by its text alone, without asking the file system whether it exists.
 */
#include "engine/core/asset_path.h"

#include <string>

namespace nf {

Status CheckAssetPath(std::string_view path, std::string_view what, std::string_view example) {
  auto refuse = [&] {
    return Status::Error("expected " + std::string(what) + " under assets/ such as \"" + std::string(example) +
                         "\", got \"" + std::string(path) + "\"");
  };
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos) {
    return refuse();
  }
  size_t begin = 0;
  // Running up to and including path.size() catches a trailing slash: "materials/" yields an empty
  // last part and is refused.
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(begin, end - begin);
    if (part.empty() || part == "." || part == "..") return refuse();
    begin = end + 1;
  }
  return Status::Ok();
}

}  // namespace nf
