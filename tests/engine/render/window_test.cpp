#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/window.h"

namespace nf {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct NoWindowCase {
  const char* driver;
  const char* expected;
};

void PrintTo(const NoWindowCase& c, std::ostream* os) { *os << c.driver; }

class WindowWithoutDisplay : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(WindowWithoutDisplay, FailsWithAMessageInsteadOfCrashing) {
  // In a fresh process: SDL reads the driver choice only when video first starts, and
  // the GL tests of this program may have started it already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const NoWindowCase c = GetParam();
  EXPECT_EXIT(
      {
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        Result<std::unique_ptr<Window>> window = Window::Create(WindowDesc{});
        bool failedWell = !window.ok() && window.message().find(c.expected) != std::string::npos;
        if (!window.ok()) std::fprintf(stderr, "%s\n", window.message().c_str());
        std::exit(failedWell ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowWithoutDisplay,
                         ::testing::Values(NoWindowCase{"no-such-driver", "no display?"},
                                           NoWindowCase{"dummy", "no usable GL context"}));

}  // namespace
}  // namespace nf
