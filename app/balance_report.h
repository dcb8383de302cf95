// The balance report (`nightfort --balance OUT`): the bot plays missions 1-10 with each of
// the five guns at the mission's recommended upgrade levels, five seeds each, every play a
// headless run of this binary in a process of its own, several at once. It writes
// OUT/balance.csv, one row a play, and OUT/balance.png, a chart of each mission's clear
// rate and time used per gun.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace nf {

struct BalancePlay {
  int mission = 0;
  int gun = 0;          // the gun's index in the catalogue
  int seed = 0;
  bool cleared = false;
  float timeUsed = 0;   // share of the countdown used, 0-1
  float healthLeft = 0; // share of the mission's full health left, 0-1
  int shots = 0;
  int hits = 0;
};

inline constexpr int kBalanceMissions = 10;
inline constexpr int kBalanceGuns = 5;
inline constexpr int kBalanceSeeds = 5;

// Runs every play with `binary` (this program, its data folder `data` when given) and
// writes the two files into `folder`, creating it; an error names what could not be run
// or written.
Status RunBalanceReport(const std::filesystem::path& binary, const std::filesystem::path& folder,
                        const std::optional<std::filesystem::path>& data);

// The CSV text of `plays`, header first.
std::string BalanceCsv(const std::vector<BalancePlay>& plays);

// The chart of `plays` as RGBA pixels, top row first, `width` × `height`: per mission a
// group of five bars (one colour per gun) as tall as the gun's clear rate, a white tick on
// each at its mean share of the countdown used, and guides at 40 % and 70 %.
std::vector<std::uint8_t> BalanceChart(const std::vector<BalancePlay>& plays, int width, int height);

}  // namespace nf
