// The gun on display: the bars glide toward their targets and the rating is the cut-off
// percentage of the overall bar's fill, in single precision.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/armory/armory_fixture.h"

namespace nf::testing {
namespace {

class Display : public ArmoryFixture {
 protected:
  std::string Rating() { return TextOf(Ui("Stats/pointsText")); }
};

TEST_F(Display, TheRatingRestsJustBelowATargetItRisesToAndAtOneItFallsTo) {
  Open(1);
  garage().details[0].objectPropertyBarValue = 0.5f;
  garage().propertyBar->SetFillAmount(0);
  Step(300);
  EXPECT_EQ(Rating(), "49");
  garage().propertyBar->SetFillAmount(1);
  Step(300);
  EXPECT_EQ(Rating(), "50");
}

TEST_F(Display, ATargetAboveFullFillsTheBarAndRatesOneHundred) {
  for (const char* suffix : {"Scope", "Range", "Stability", "Magzine", "Damage"}) {
    prefs().SetInt(std::string("Warden Pistol") + suffix, 5);
  }
  Open(1);
  Step(300);
  EXPECT_EQ(garage().propertyBar->fillAmount(), 1.0f);
  EXPECT_EQ(Rating(), "100");
}

TEST_F(Display, TheCountersShowTheStoredCashAndDiamondsEveryFrame) {
  NotFirstVisit();
  Open(1);
  prefs().SetInt("CurrentCash", 1234);
  prefs().SetInt("Diamond", 5);
  Step();
  EXPECT_EQ(TextOf(Ui("Counters/availableCashText")), "1234");
  EXPECT_EQ(TextOf(Ui("Counters/availableDiamondText")), "5");
}

}  // namespace
}  // namespace nf::testing
