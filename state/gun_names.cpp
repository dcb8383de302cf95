/*
 * Reads just the guns' names from the catalogue file, working on the raw JSON so that no load
 * context is needed and no other field is checked. It stops at the first bad entry and returns
 * either the full list or an error, never a partial list.
 */
#include "state/gun_names.h"

#include "engine/core/field_codec.h"
#include "engine/core/scene_loader.h"

namespace nf {

Result<std::vector<std::string>> ReadGunNames(const std::filesystem::path& assetDirectory) {
  using Names = Result<std::vector<std::string>>;
  const std::string file(kGunCatalogueFile);
  Result<Json> document = ReadJsonFile(assetDirectory / kGunCatalogueFile);
  if (!document) return Names::Error(document.message());
  const Json& catalogue = *document;
  // The order matters: contains and the lookup are reached only for an object that has the key.
  if (!catalogue.is_object() || !catalogue.contains("guns") || !catalogue["guns"].is_array()) {
    return Names::Error(file + ": guns: expected an array of gun entries");
  }
  const Json& guns = catalogue["guns"];
  if (guns.empty()) return Names::Error(file + ": guns: expected at least one gun");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < guns.size(); ++i) {
    const std::string field = file + ": guns[" + std::to_string(i) + "]";
    const Json& entry = guns[i];
    if (!entry.is_object()) return Names::Error(field + ": expected a gun entry (an object), got " + JsonKind(entry));
    if (!entry.contains("name")) return Names::Error(field + ".name: missing; expected the gun's name");
    const Json& name = entry["name"];
    if (!name.is_string() || name.get<std::string>().empty()) {
      return Names::Error(field + ".name: expected a non-empty string, got " +
                          (name.is_string() ? std::string("an empty one") : JsonKind(name)));
    }
    // A plain scan of the accepted names gives the earlier gun's index for the message: if guns 0
    // and 3 share a name, guns[3] is refused and guns[0] is cited.
    for (std::size_t earlier = 0; earlier < names.size(); ++earlier) {
      if (names[earlier] == name.get<std::string>()) {
        return Names::Error(field + ".name: \"" + names[earlier] + "\" is also the name of guns[" +
                            std::to_string(earlier) + "]; each gun needs its own name, its stored keys start with it");
      }
    }
    // Bad entries return instead of being skipped, so names[i] belongs to guns[i].
    names.push_back(name.get<std::string>());
  }
  return names;
}

}  // namespace nf
