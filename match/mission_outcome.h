// The outcome of the mission in play as a player sees it: cleared once the cleared
// panel shows, failed once the failed panel shows, running before either. The run
// report and --quit-on-outcome read it.
#pragma once

#include <string_view>

namespace nf {

class GamePlay;

enum class MissionOutcome { Running, Cleared, Failed };

MissionOutcome OutcomeOf(const GamePlay& game);
std::string_view MissionOutcomeName(MissionOutcome outcome);  // "running", "cleared", "failed"

}  // namespace nf
