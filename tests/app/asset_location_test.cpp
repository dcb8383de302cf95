// Where the binary finds its data: --data when given (and only there), else a folder
// "assets" beside the binary, else ../share/nightfort; none of them is an error that
// names every place looked in.
#include <gtest/gtest.h>

#include "app/asset_location.h"
#include "tests/support/test_world.h"

namespace nf {
namespace {

struct LookupCase {
  const char* name;
  bool beside;   // P/bin/assets/build.json exists
  bool prefix;   // P/share/nightfort/build.json exists
  const char* data;  // --data, relative to P; nullptr when not given
  const char* found;  // the folder found, relative to P; nullptr for an error
  std::vector<const char*> named;  // what the error names, relative to P
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class AssetLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AssetLookup, FindsTheFirstFolderHoldingTheBuildList) {
  const LookupCase& c = GetParam();
  testing::TempDirectory p;
  p.Write("bin/nightfort", "");
  p.Write("mine/readme.txt", "no build list here");
  if (c.beside) p.Write("bin/assets/build.json", "{}");
  if (c.prefix) p.Write("share/nightfort/build.json", "{}");
  if (c.data && std::string(c.data) == "mine/data") p.Write("mine/data/build.json", "{}");
  std::optional<std::filesystem::path> data;
  if (c.data) data = p.path() / c.data;

  Result<std::filesystem::path> found = FindAssetDirectory(p.path() / "bin" / "nightfort", data);
  if (c.found) {
    ASSERT_TRUE(found) << found.message();
    EXPECT_EQ(found->lexically_normal(), (p.path() / c.found).lexically_normal());
  } else {
    ASSERT_FALSE(found);
    for (const char* place : c.named) {
      EXPECT_NE(found.message().find((p.path() / place).lexically_normal().string()), std::string::npos)
          << found.message();
    }
    EXPECT_NE(found.message().find(c.data ? "--data" : "name it with --data DIR"), std::string::npos) << found.message();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetLookup,
    ::testing::Values(LookupCase{"BesideTheBinaryComesFirst", true, true, nullptr, "bin/assets", {}},
                      LookupCase{"ThenThePrefix", false, true, nullptr, "share/nightfort", {}},
                      LookupCase{"DataOverridesBoth", true, true, "mine/data", "mine/data", {}},
                      LookupCase{"DataWithoutABuildListIsAnErrorEvenWithOthersPresent", true, true, "mine", nullptr,
                                 {"mine"}},
                      LookupCase{"NoneOfThemNamesEveryPlaceLookedIn", false, false, nullptr, nullptr,
                                 {"bin/assets", "share/nightfort"}}),
    [](const ::testing::TestParamInfo<LookupCase>& tested) { return std::string(tested.param.name); });

TEST(AssetLookup, AFolderNamedBuildJsonIsNotTheBuildList) {
  testing::TempDirectory p;
  std::filesystem::create_directories(p.path() / "bin/assets/build.json");
  p.Write("share/nightfort/build.json", "{}");
  Result<std::filesystem::path> found = FindAssetDirectory(p.path() / "bin" / "nightfort", std::nullopt);
  ASSERT_TRUE(found) << found.message();
  EXPECT_EQ(*found, (p.path() / "share/nightfort").lexically_normal());
}

TEST(AssetLookup, AnUnknownBinaryPathLooksNowhereButData) {
  Result<std::filesystem::path> found = FindAssetDirectory({}, std::nullopt);
  ASSERT_FALSE(found);
  EXPECT_NE(found.message().find("--data"), std::string::npos) << found.message();
}

}  // namespace
}  // namespace nf
