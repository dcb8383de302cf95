// How the autoplay bot plays a mission: fighting through it, or pressing the panels'
// buttons only (the mission runs out on its own).
#pragma once

namespace nf {

enum class BotMode { Fight, Idle };

}  // namespace nf
