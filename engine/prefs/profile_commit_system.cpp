#include "engine/prefs/profile_commit_system.h"

#include "engine/prefs/player_prefs.h"

namespace nf {

// A failed commit has logged its error and keeps the changes for the next one.
void ProfileCommitSystem::Commit() {
  if (!prefs_.HasPendingChanges()) return;
  if (prefs_.Commit() && afterCommit_) afterCommit_();
}

}  // namespace nf
