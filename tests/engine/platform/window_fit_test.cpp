// A requested window size against the display's usable area: kept when it fits, else
// the largest of the same shape that does.
#include <gtest/gtest.h>

#include "engine/platform/window_fit.h"

namespace nf {
namespace {

struct FitCase {
  glm::ivec2 requested;
  glm::ivec2 available;
  glm::ivec2 fitted;
};

TEST(WindowFit, KeepsWhatFitsAndShrinksTheRestKeepingItsShape) {
  for (const FitCase& c : {FitCase{{1280, 720}, {1920, 1050}, {1280, 720}},
                           FitCase{{1920, 1050}, {1920, 1050}, {1920, 1050}},
                           FitCase{{3840, 2160}, {1920, 1050}, {1866, 1050}},  // limited by the height
                           FitCase{{3000, 1000}, {1920, 1050}, {1920, 640}},   // limited by the width
                           FitCase{{1300, 720}, {1280, 1024}, {1280, 708}},
                           FitCase{{16384, 16384}, {1024, 768}, {768, 768}},
                           FitCase{{16384, 320}, {800, 600}, {800, 15}},
                           FitCase{{1280, 720}, {0, 0}, {1280, 720}},  // the display does not say
                           FitCase{{1280, 720}, {-1, 900}, {1280, 720}}}) {
    glm::ivec2 fitted = FitWithin(c.requested, c.available);
    EXPECT_EQ(fitted, c.fitted) << c.requested.x << "x" << c.requested.y << " in " << c.available.x << "x"
                                << c.available.y << " gave " << fitted.x << "x" << fitted.y;
  }
}

TEST(WindowFit, NeverGivesASideBelowOne) {
  EXPECT_EQ(FitWithin({16384, 320}, {400, 300}), glm::ivec2(400, 7));
  EXPECT_EQ(FitWithin({16384, 1}, {100, 100}), glm::ivec2(100, 1));
}

}  // namespace
}  // namespace nf
