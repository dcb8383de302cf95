// The balance report's two files from a handful of plays: the CSV's header and rows, and
// the chart's bars and ticks where the plays put them; plays that print no run report
// are named, not passed off as hard missions.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/balance_report.h"
#include "app/options.h"
#include "tests/support/test_world.h"

namespace nf {
namespace {

TEST(BalanceReport, TheCsvHasItsHeaderAndOneRowAPlay) {
  const std::vector<BalancePlay> plays = {{3, 1, 2, true, 0.5f, 0.25f, 40, 31}, {3, 1, 3, false, 1.0f, 0.0f, 12, 5}};
  EXPECT_EQ(BalanceCsv(plays),
            "mission,gun,seed,outcome,time_used,health_left,shots,hits\n"
            "3,1,2,cleared,0.500,0.250,40,31\n"
            "3,1,3,failed,1.000,0.000,12,5\n");
}

// The chart's pixel at (x, y) as r, g, b.
std::array<int, 3> At(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

TEST(BalanceReport, ABarRisesWithItsClearRateAndItsTickMarksTheTimeUsed) {
  constexpr int kWidth = 1200;
  constexpr int kHeight = 520;
  // Mission 1, gun 0: one of two plays cleared, using 60 % of the countdown.
  const std::vector<BalancePlay> plays = {{1, 0, 1, true, 0.6f, 0.5f, 10, 8}, {1, 0, 2, false, 1.0f, 0.0f, 10, 2}};
  const std::vector<std::uint8_t> pixels = BalanceChart(plays, kWidth, kHeight);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  const int margin = 30;
  const int plot = kHeight - 2 * margin;
  const int barX = margin + 6 + 4;
  auto row = [&](float share) { return margin + static_cast<int>((1 - share) * static_cast<float>(plot)); };
  EXPECT_EQ(At(pixels, kWidth, barX, row(0.25f)), (std::array<int, 3>{200, 200, 210})) << "inside the bar";
  EXPECT_NE(At(pixels, kWidth, barX, row(0.75f)), (std::array<int, 3>{200, 200, 210})) << "above half: no bar";
  EXPECT_EQ(At(pixels, kWidth, barX, row(0.6f)), (std::array<int, 3>{255, 255, 255})) << "the tick at 60 %";
  // Gun 1 of mission 1 was not played: no bar there.
  const int groupWidth = (kWidth - 2 * margin) / kBalanceMissions;
  const int barWidth = (groupWidth - 12) / kBalanceGuns;
  EXPECT_EQ(At(pixels, kWidth, barX + barWidth, row(0.1f)), (std::array<int, 3>{22, 22, 28}));
}

TEST(BalanceReport, PlaysThatPrintNoRunReportAreCountedFailedAndTheReportSaysSo) {
  testing::TempDirectory scratch;
  scratch.Write("data/build.json", "{}");
  scratch.Write("data/catalogue/guns.json",
                R"({"guns": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"}]})");
  // A binary that runs and prints nothing, as a play that crashed before its report would.
  const Status run = RunBalanceReport("/bin/true", scratch.path() / "out", scratch.path() / "data");
  ASSERT_FALSE(run);
  EXPECT_NE(run.message().find("250 plays printed no run report (m1_g0_s1, "), std::string::npos) << run.message();
  std::ifstream csv(scratch.path() / "out" / "balance.csv");
  std::string header, first;
  std::getline(csv, header);
  std::getline(csv, first);
  EXPECT_EQ(first, "1,0,1,failed,0.000,0.000,0,0");
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "out" / "balance.png"));
}

TEST(BalanceReport, TheOptionNamesTheFolder) {
  Result<Options> parsed = ParseOptions({"--balance", "out/balance"});
  ASSERT_TRUE(parsed) << parsed.message();
  EXPECT_EQ(parsed->balance, std::filesystem::path("out/balance"));
  EXPECT_FALSE(ParseOptions({"--balance"}));
}

}  // namespace
}  // namespace nf
