// How the autoplay bot plays a mission: fighting through it, standing where it spawned and
// shooting back at what comes into sight, or pressing the panels' buttons only (the
// mission runs out on its own).
#pragma once

namespace nf {

enum class BotMode { Fight, Stand, Idle };

}  // namespace nf
