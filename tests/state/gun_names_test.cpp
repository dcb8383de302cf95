/*
 * Reads gun names from the catalogue in an asset folder, first from the shipped file and then from
 * small ones written to a temporary folder. A good file gives the names in file order, and a bad
 * one gives a message that points to the entry at fault.
 */
#include "state/gun_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// The order is compared as well as the names, so moving an entry in the shipped catalogue fails
// here.
TEST(GunNames, TheShippedCatalogueNamesTheFiveGunsInInventoryOrder) {
  Result<std::vector<std::string>> names = ReadGunNames(NIGHTFORT_ASSET_DIR);
  ASSERT_TRUE(names.ok()) << names.message();
  EXPECT_EQ(*names, (std::vector<std::string>{"Warden Pistol", "Rampart Rifle", "Reaper Shotgun", "Vigil Sniper",
                                              "Hornet SMG"}));
}

TEST(GunNames, OnlyEachEntrysNameIsReadWhateverElseItHolds) {
  TempDirectory assets;
  assets.Write("catalogue/guns.json", R"({"guns": [{"name": "A", "price": 10, "skins": []}, {"name": "B"}],
                                          "diamondPrice": 50})");
  Result<std::vector<std::string>> names = ReadGunNames(assets.path());
  ASSERT_TRUE(names.ok()) << names.message();
  EXPECT_EQ(*names, (std::vector<std::string>{"A", "B"}));
}

TEST(GunNames, ABadCatalogueIsRefusedNamingTheFileAndTheField) {
  struct Case {
    // Null leaves the temporary folder empty, which is how the unreadable file is produced.
    const char* text;  // nullptr: no file at all
    const char* error;
  };
  // Indexes count from 0, and a repeated name is reported at the later entry with a pointer to the
  // first: A, B, A fails at guns[2] and names guns[0]. For the cut-off JSON only the file name is
  // expected, as the rest of that message is left open.
  const Case cases[] = {
      {nullptr, "catalogue/guns.json: cannot be read"},
      {"{\"guns\": [", "catalogue/guns.json: "},
      {R"({"weapons": []})", "catalogue/guns.json: guns: expected an array of gun entries"},
      {R"({"guns": {"name": "A"}})", "catalogue/guns.json: guns: expected an array of gun entries"},
      {R"({"guns": []})", "catalogue/guns.json: guns: expected at least one gun"},
      {R"({"guns": [{"name": "A"}, "B"]})", "catalogue/guns.json: guns[1]: expected a gun entry (an object), got a string"},
      {R"({"guns": [{"price": 5}]})", "catalogue/guns.json: guns[0].name: missing"},
      {R"({"guns": [{"name": 3}]})", "catalogue/guns.json: guns[0].name: expected a non-empty string, got an integer"},
      {R"({"guns": [{"name": ""}]})", "catalogue/guns.json: guns[0].name: expected a non-empty string, got an empty one"},
      {R"({"guns": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})",
       "catalogue/guns.json: guns[2].name: \"A\" is also the name of guns[0]"},
  };
  for (const Case& c : cases) {
    TempDirectory assets;
    if (c.text) assets.Write("catalogue/guns.json", c.text);
    Result<std::vector<std::string>> names = ReadGunNames(assets.path());
    ASSERT_FALSE(names.ok()) << (c.text ? c.text : "no file");
    // Searches within the message, so text before or after the expected part does not matter.
    EXPECT_NE(names.message().find(c.error), std::string::npos) << names.message();
  }
}

}  // namespace
}  // namespace nf::testing
