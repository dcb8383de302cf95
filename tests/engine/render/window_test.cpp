#include <gtest/gtest.h>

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

class WindowWithoutDisplay : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(WindowWithoutDisplay, FailsWithAMessageInsteadOfCrashing) {
  ScopedEnv driver("SDL_VIDEODRIVER", GetParam().driver);
  Result<std::unique_ptr<Window>> window = Window::Create(WindowDesc{});
  ASSERT_FALSE(window.ok());
  EXPECT_NE(window.message().find(GetParam().expected), std::string::npos) << window.message();
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowWithoutDisplay,
                         ::testing::Values(NoWindowCase{"no-such-driver", "no display?"},
                                           NoWindowCase{"dummy", "no usable GL context"}));

}  // namespace
}  // namespace nf
