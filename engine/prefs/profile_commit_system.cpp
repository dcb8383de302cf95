#include "engine/prefs/profile_commit_system.h"

#include "engine/prefs/player_prefs.h"

namespace nf {

// A failed commit has logged its error and keeps the changes for the next hand-off.
void ProfileCommitSystem::HandOver() {
  if (prefs_.CommitInBackground() && afterCommit_) afterCommit_();
}

}  // namespace nf
