/*
 * Joins a clock, the screen and the two networks into one system and ties covering ads to the
 * world's pause. BeginFrame sets the pause from what covers the screen, the cover listener raises
 * it in mid-frame, and EndFrame advances the clock. Work left on the clock points into the screen,
 * so the clock is stopped before the members go.
 */
#include "services/ads/local_ad_networks.h"

#include "engine/core/world.h"
#include "services/ads/frame_ad_clock.h"
#include "services/ads/worker_ad_clock.h"

namespace nf {
namespace {

std::unique_ptr<LocalAdClock> MakeClock(const LocalAdNetworksOptions& options) {
  if (options.workerThread) return std::make_unique<WorkerAdClock>();
  return std::make_unique<FrameAdClock>(options.frameSeconds);
}

}  // namespace

// The later members take references to earlier ones, so their declaration order in the class
// matters.
LocalAdNetworks::LocalAdNetworks(const LocalAdNetworksOptions& options, LocalAdSettings settings)
    : options_(options),
      settings_(std::move(settings)),
      clock_(MakeClock(options_)),
      screen_(*clock_, settings_, options_.mode, options_.automaticViewer),
      main_(*clock_, screen_, settings_, options_.mode),
      video_(*clock_, screen_, settings_, options_.mode) {
  // Shows are asked for by the game on the main thread, inside a frame: the pause holds
  // the rest of that frame too.
  screen_.SetCoverListener([this] {
    if (world_) world_->SetPlatformPause(PlatformPauseReason::AdCovers, true);
  });
}

Result<std::unique_ptr<LocalAdNetworks>> LocalAdNetworks::Create(const Json& config,
                                                                 const LocalAdNetworksOptions& options) {
  Result<LocalAdSettings> settings = ReadLocalAdSettings(config);
  if (!settings) return settings.status();
  return std::make_unique<LocalAdNetworks>(options, std::move(*settings));
}

LocalAdNetworks::~LocalAdNetworks() { clock_->Stop(); }

void LocalAdNetworks::BeginFrame(World& world) {
  world_ = &world;
  // Setting the flag from the overlay in each frame is also what lifts the pause; the cover
  // listener only raises it.
  world.SetPlatformPause(PlatformPauseReason::AdCovers, screen_.overlay().has_value());
}

void LocalAdNetworks::EndFrame(World&) { clock_->OnFrameEnd(); }

}  // namespace nf
