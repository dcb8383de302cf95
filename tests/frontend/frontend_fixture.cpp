/*
 * Runs one GameSession at a time for a test: Open replaces the session, Step and StepSeconds
 * advance it in frames of fixed length, and the other methods look into its world or read back the
 * files it wrote. Open has to come first, since stepping and lookups use session_ without checking
 * it. The runs of one test share the scratch folder, so what one run stores in the profile meets
 * the next.
 */
#include "tests/frontend/frontend_fixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ui/ui_system.h"
#include "services/analytics/file_analytics_sink.h"
#include "services/ads_manager.h"
#include "state/game_constants_local.h"

namespace nf::testing {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

}  // namespace

FrontendFixture::FrontendFixture() {
  // Both are static state that outlives a test, so whatever the test before left is cleared here.
  GameConstantsLocal::ResetToInitialValues();
  AdsManager::instance.reset();
}

FrontendFixture::~FrontendFixture() {
  if (session_) session_->Finish();
}

void FrontendFixture::Open(int scene) {
  // The old session is finished and destroyed before the new one is built, because both use the
  // same files in scratch.
  if (session_) {
    session_->Finish();
    session_.reset();
    AdsManager::instance.reset();
  }
  Options options;
  options.headless = true;
  options.scene = scene;
  options.data = std::filesystem::path(NIGHTFORT_ASSET_DIR);  // the tests live beside no data
  options.profile = scratch.path() / "profile.sqlite3";
  options.analytics = scratch.path() / "analytics.jsonl";
  options.logFile = scratch.path() / "run.log";
  session_ = std::make_unique<GameSession>(options);
  ASSERT_EQ(session_->Start(), kExitOk) << LogText();
  Step();
}

void FrontendFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) session_->RunFrame(kFrameSeconds);
}

// Adding 0.5 rounds to the nearest whole frame instead of cutting down: 0.4 s gives 24 frames,
// 0.25 s gives 15.
void FrontendFixture::StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrameSeconds + 0.5)); }

void FrontendFixture::Click(std::string_view path) {
  UISystem* ui = world().GetSystem<UISystem>();
  ASSERT_NE(ui, nullptr);
  Status clicked = ui->ClickByPath(world(), path);
  EXPECT_TRUE(clicked) << clicked.message();
}

GameObject& FrontendFixture::Object(std::string_view path) {
  GameObject* object = world().FindByPath(path);
  // The test ends here: gtest reports the exception with its message.
  if (!object) throw std::runtime_error("no object at " + std::string(path));
  return *object;
}

std::string FrontendFixture::LogText() const {
  std::ifstream in(scratch.path() / "run.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> FrontendFixture::AnalyticsEvents() {
  if (session_) {
    if (FileAnalyticsSink* sink = world().GetSystem<FileAnalyticsSink>()) sink->Flush();
  }
  std::vector<std::string> events;
  std::ifstream in(scratch.path() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a malformed line parses to a discarded value; is_object() turns
    // it away, so the line is skipped.
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event.contains("name")) events.push_back(event["name"].get<std::string>());
  }
  return events;
}

}  // namespace nf::testing
