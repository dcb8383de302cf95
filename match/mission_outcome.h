// The outcome of the mission in play as a player sees it: cleared once the cleared
// panel shows, failed once the failed panel shows, running before either. The run
// report and --quit-on-outcome read it.
#pragma once

#include <optional>
#include <string_view>

namespace nf {

class GamePlay;
class World;

enum class MissionOutcome { Running, Cleared, Failed };

MissionOutcome OutcomeOf(const GamePlay& game);
// The active scene's mission outcome; none outside the mission scene. It searches the
// scene for the mission controller: callers that ask every frame keep the controller.
std::optional<MissionOutcome> CurrentMissionOutcome(const World& world);
std::string_view MissionOutcomeName(MissionOutcome outcome);  // "running", "cleared", "failed"

}  // namespace nf
