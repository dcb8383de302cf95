// AnalyticsSink: where analytics events go — one call, log an event by name, fire and forget.
// The program installs one in the world as a system (FileAnalyticsSink by default); the
// controllers log through analytics_events.h, which finds it there.
#pragma once

#include <string_view>

#include "engine/core/frame_system.h"

namespace nf {

class AnalyticsSink : public FrameSystem {
 public:
  // Never blocks the frame and reports nothing back.
  virtual void LogEvent(std::string_view name) = 0;
};

}  // namespace nf
