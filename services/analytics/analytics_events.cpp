/*
 * Builds the mission event names with plain decimal numbers, unpadded, and looks the sink up again
 * on each call, so no pointer to it is kept.
 */
#include "services/analytics/analytics_events.h"

#include "engine/core/world.h"
#include "services/analytics/analytics_sink.h"

namespace nf {

std::string StartLevelEventName(int32_t levelNo) { return "Start_Level_" + std::to_string(levelNo); }

std::string LevelCompleteEventName(int32_t levelNo) { return "Level_" + std::to_string(levelNo) + "_Complete"; }

void LogAnalyticsEvent(const World& world, std::string_view name) {
  if (auto* sink = world.GetSystem<AnalyticsSink>()) sink->LogEvent(name);
}

}  // namespace nf
