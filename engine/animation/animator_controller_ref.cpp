#include "engine/animation/animator_controller_ref.h"

#include "engine/animation/animator_controller_cache.h"

namespace nf {

Status CheckControllerPath(std::string_view path) {
  auto refuse = [&] {
    return Status::Error("expected a controller path under assets/ such as \"animations/wolf.json\", got \"" +
                         std::string(path) + "\"");
  };
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos) {
    return refuse();
  }
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(begin, end - begin);
    if (part.empty() || part == "." || part == "..") return refuse();
    begin = end + 1;
  }
  return Status::Ok();
}

Status FieldCodec<AnimatorControllerRef>::Read(AnimatorControllerRef& value, const Json& j, LoadContext& context) {
  value = AnimatorControllerRef{};
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return Status::Ok();
  if (!j.is_string()) {
    return Status::Error("expected a controller path such as \"animations/wolf.json\", got " + JsonKind(j));
  }
  const std::string& path = j.get_ref<const std::string&>();
  AnimatorControllerCache* cache = AnimatorControllerCache::Of(context.types());
  Result<std::shared_ptr<const AnimatorController>> loaded =
      cache ? cache->Load(path) : LoadControllerAsset(context.types(), context.assetDirectory(), path);
  if (!loaded) return loaded.status();
  value = AnimatorControllerRef{path, *loaded};
  return Status::Ok();
}

}  // namespace nf
