// The gun catalogue file: a scene naming a bad catalogue refuses to load with a message
// naming the file and the field; the shipped catalogue is one the armory can sell from
// and its bars say truthfully how the guns of the player prefab differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "engine/core/scene_loader.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Feeds the scene loader copies of the shipped gun catalogue, each altered in one place, and
// checks the text of the refusal. The fixture copies the materials the guns name into a scratch
// folder. Each load then writes a catalogue beside them and opens a small scene that points at it.
// The ranking test loads no scene: it reads the shipped catalogue and the player prefab as plain
// JSON and pairs their guns by position, so both files must list the guns in the same order.
const std::filesystem::path kAssets = NIGHTFORT_ASSET_DIR;

// A file that cannot be read is recorded as a failure, and a null Json comes back so that the
// caller still gets a value. ASSERT_TRUE would not compile here, because gtest's fatal checks need
// a function returning void.
Json Shipped(const std::string& file) {
  Result<Json> document = ReadJsonFile(kAssets / file);
  EXPECT_TRUE(document.ok()) << document.message();
  return document.ok() ? *document : Json();
}

// A world over a scratch asset folder holding the guns' materials, a catalogue and a scene
// whose Garage names it.
class Catalogue : public ::testing::Test {
 protected:
  Catalogue() {
    // The scene in LoadWith names its component by the string "Garage", so the types are
    // registered before a test body can load it.
    RegisterAllTypes(test.world().types());
    const Json catalogue = Shipped("catalogue/guns.json");
    for (const Json& gun : catalogue["guns"]) {
      // Each entry is a path relative to the asset folder. The same string finds the shipped file
      // and places its copy, so the paths inside the catalogue stay valid in the scratch folder.
      for (const Json& material : gun["GunMaterial"]) {
        const std::string path = material.get<std::string>();
        test.assets().Write(path, Shipped(path.c_str()).dump());
      }
    }
  }
  // The catalogue is written first because the scene refers to it by path. Repeated calls
  // overwrite the same file, which lets one test try many catalogues.
  Status LoadWith(const Json& catalogue) {
    test.assets().Write("catalogue/guns.json", catalogue.dump(1));
    return test.LoadSceneText(R"({"name": "Armory", "objects": [
      {"name": "Garage", "components": [{"type": "Garage", "catalogue": "catalogue/guns.json"}]}]})");
  }
  TestWorld test;
};

struct BadCatalogue {
  const char* what;
  // Edits the parsed catalogue in place, before it is written out.
  std::function<void(Json&)> spoil;
  const char* message;  // what the error says after the file's name
};

TEST_F(Catalogue, ABadCatalogueRefusesTheSceneNamingTheFileAndTheField) {
  // Indices in the messages count from zero. Erasing entry 4 of five prices leaves four, hence
  // "expected 5 prices, got 4"; erasing entry 4 of the gun list likewise leaves four guns where
  // five are needed.
  const std::vector<BadCatalogue> cases = {
      {"an upgrade price missing", [](Json& c) { c["guns"][1]["scopePrice"].erase(4); },
       "guns[1].scopePrice: expected 5 prices (levels 0 to 4), got 4"},
      {"two guns of one name", [](Json& c) { c["guns"][3]["name"] = "Warden Pistol"; },
       "guns[3].name: \"Warden Pistol\" is the name of an earlier gun; names must be unique"},
      {"a price of the wrong type", [](Json& c) { c["guns"][0]["price"] = "cheap"; },
       "guns[0].price: expected an integer, got a string"},
      {"a negative price", [](Json& c) { c["guns"][4]["silencerPrice"] = -5; },
       "guns[4].silencerPrice: expected a price of 0 or more, got -5"},
      {"a key missing", [](Json& c) { c["guns"][2].erase("damagePrice"); }, "guns[2].damagePrice: missing"},
      {"a skin without a price", [](Json& c) { c["guns"][1]["texturePrice"].erase(2); },
       "guns[1].texturePrice: expected one price per skin (3), got 2"},
      {"a bar past full", [](Json& c) { c["guns"][0]["rangePropertyBarValue"] = 1.5; },
       "guns[0].rangePropertyBarValue: expected a bar fill from 0 to 1"},
      {"too few guns", [](Json& c) { c["guns"].erase(4); }, "guns: expected at least 5 guns, got 4"},
      {"an unknown key", [](Json& c) { c["guns"][0]["colour"] = "red"; }, "guns[0].colour: unknown field"},
      {"no diamond price", [](Json& c) { c.erase("diamondPrice"); }, "diamondPrice: missing"},
  };
  for (const BadCatalogue& c : cases) {
    SCOPED_TRACE(c.what);
    // Read afresh for each case, so that one case's damage does not carry over and hide the
    // message of the next.
    Json catalogue = Shipped("catalogue/guns.json");
    c.spoil(catalogue);
    const Status loaded = LoadWith(catalogue);
    ASSERT_FALSE(loaded.ok());
    // Searching for file name and message as one string proves that they stand together, while the
    // loader remains free to put other text around them.
    EXPECT_NE(loaded.message().find(std::string("catalogue/guns.json: ") + c.message), std::string::npos)
        << loaded.message();
  }
}

// Takes the unaltered catalogue down the same path as the bad ones, which shows that the refusals
// come from the edits and not from the scratch folder or the scene.
TEST_F(Catalogue, TheShippedCatalogueLoads) {
  const Status loaded = LoadWith(Shipped("catalogue/guns.json"));
  EXPECT_TRUE(loaded.ok()) << loaded.message();
}

// The player prefab's gun numbers, in inventory order.
std::vector<Json> PlayerGuns() {
  const Json player = Shipped("prefabs/player.json");
  std::vector<Json> guns;
  for (const Json& child : player["children"]) {
    if (child["name"] != "Main Camera") continue;
    for (const Json& gun : child["children"]) {
      // A child without a component list yields an empty array and is passed over.
      for (const Json& component : gun.value("components", Json::array())) {
        if (component["type"] == "Gun") guns.push_back(component);
      }
    }
  }
  return guns;
}

// Gun indices from the highest value to the lowest.
std::vector<int> Ranking(const std::vector<double>& values) {
  std::vector<int> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Equal values keep ascending index order: {0.2, 0.8, 0.8} ranks as {1, 2, 0}. Guns that tie in
  // one list must therefore fall in index order in the other as well.
  std::stable_sort(order.begin(), order.end(), [&values](int a, int b) { return values[a] > values[b]; });
  return order;
}

TEST_F(Catalogue, TheBarsRankTheGunsAsTheyPlayInTheMission) {
  const Json catalogue = Shipped("catalogue/guns.json");
  const std::vector<Json> guns = PlayerGuns();
  // The loop below indexes the catalogue by the prefab's gun count, so a mismatch has to end the
  // test here.
  ASSERT_EQ(guns.size(), catalogue["guns"].size());
  struct Property {
    const char* bar;
    // Quantities where less is better are negated, so that Ranking can sort them all from high to
    // low.
    std::function<double(const Json&)> measure;  // more is better
  };
  const std::vector<Property> properties = {
      {"scopePropertyBarValue", [](const Json& g) { return -g["Zoom"].get<double>(); }},  // a narrower view zooms more
      {"rangePropertyBarValue", [](const Json& g) { return g["Distance"].get<double>(); }},
      {"stabilityPropertyBarValue", [](const Json& g) { return -g["Error"].get<double>(); }},
      {"magzinePropertyBarValue", [](const Json& g) { return g["MagazineSize"].get<double>(); }},
      {"damagePropertyBarValue", [](const Json& g) {
         // Counts the whole shot: 8 bullets of 10 damage measure 80 and rank above a single bullet
         // of 30.
         return g["Damage"].get<double>() * g["BulletsPerShot"].get<double>();
       }},
  };
  for (const Property& property : properties) {
    SCOPED_TRACE(property.bar);
    std::vector<double> bars;
    std::vector<double> measured;
    for (size_t i = 0; i < guns.size(); ++i) {
      bars.push_back(catalogue["guns"][i][property.bar].get<double>());
      measured.push_back(property.measure(guns[i]));
    }
    // Only the order is compared, so the bars need not be proportional to the measured numbers.
    EXPECT_EQ(Ranking(bars), Ranking(measured));
  }
}

}  // namespace
}  // namespace nf::testing
