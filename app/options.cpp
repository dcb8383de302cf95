/*
 * Turns the argument list into an Options value, or into the error for the first argument that
 * does not fit. ParseOptions walks the list once; its local helpers fetch an option's value by
 * moving the loop's index on and pass numbers to the range-checking parsers. A repeated option
 * overwrites the earlier one, except that the two display modes may not be mixed. Paths are not
 * opened here, and the scene index meets the real build list only when the session starts.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace nf {
namespace {

// Both bounds are inclusive. Text that is empty, malformed, too large for 64 bits or out of range
// gets the same message, which names the option and its limits.
Result<int64_t> ParseInteger(const std::string& option, const std::string& text, int64_t min, int64_t max) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 without an error;
  // comparing end with the end of the text is what refuses it.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return Result<int64_t>::Error(option + " expects an integer from " + std::to_string(min) + " to " +
                                  std::to_string(max) + ", got \"" + text + "\"");
  }
  return value;
}

Result<double> ParseSeconds(const std::string& option, const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "nan", and a NaN would slip through both range comparisons, so isfinite
  // is needed. 0.02 and 1 pass; 0 and 1.5 do not.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0 || value > 1) {
    return Result<double>::Error(option + " expects seconds above 0 and at most 1, got \"" + text + "\"");
  }
  return value;
}

}  // namespace

// Printed exactly as laid out here. The defaults and the option list are plain text, so a new
// option or a changed default has to be entered by hand as well.
std::string UsageText() {
  return R"(Usage: nightfort [options]
  --headless          run without a window or audio device
  --frames N          stop after N frames
  --scene N           start at build index N instead of the splash (0 splash, 1 main menu,
                      2 level selection, 3 armory, 4 mission)
  --level N           the selected mission, from 1
  --seed N            seed of the run's random numbers (default 0)
  --fixed-dt S        frame time of a headless run in seconds (default 1/60)
  --profile PATH      the stored profile (default $XDG_DATA_HOME/nightfort/profile.sqlite3)
  --config PATH       the configuration file (default config.json in the data folder)
  --data DIR          the game's data folder (default: assets beside the binary, then
                      ../share/nightfort from the binary's folder)
  --fullscreen        fill the screen (kept for later runs; F11 or Alt+Enter toggles)
  --windowed          run in a window (kept for later runs)
  --size WxH          the window's size, e.g. 1600x900 (kept for later runs; a size larger
                      than the screen shrinks to the largest that fits)
  --log PATH          also append log lines to this file
  --report json       print one JSON object describing the run on stdout at exit
  --script FILE       play timed actions: wait S, click /Path or click NAME, click ad-close
                      or ad-skip (the shown ad's controls), key NAME down|up, look DX DY,
                      screenshot PATH, quit (a bad line or click ends the run, exit 4); with
                      --autoplay the script's presses come first each frame
  --screenshot PATH   write a PNG of the last frame at exit (window runs)
  --analytics PATH    append analytics events here (default $XDG_DATA_HOME/nightfort/analytics.jsonl)
  --ads MODE          how the local ad networks behave: fill (default), nofill, skip (every
                      rewarded video is skipped), slow (loads take seconds)
  --autoplay [idle]   a bot plays the campaign from where the run starts: consent, Play, the
                      furthest mission, the armory, then each mission with the player's own
                      input (walk, aim, fire, reload), Next after a clear, Restart after a
                      failure (three times a mission), until mission 10 is cleared; with
                      "idle" it fights nothing and only presses buttons
  --quit-on-outcome   end the run on the frame the mission's cleared or failed panel shows,
                      before an ad covers it
  --help              show this text
)";
}

Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Moves i onto the value, so the loop's own increment then reaches the next option. `option`
    // is a reference to the earlier element and still names the option in messages. The value is
    // taken whatever it looks like, even with leading dashes.
    auto value = [&]() -> Result<std::string> {
      if (i + 1 >= arguments.size()) return Result<std::string>::Error(option + " needs a value");
      return arguments[++i];
    };
    auto integer = [&](int64_t min, int64_t max) -> Result<int64_t> {
      Result<std::string> text = value();
      if (!text) return text.status();
      return ParseInteger(option, *text, min, max);
    };
    auto path = [&]() -> Result<std::filesystem::path> {
      Result<std::string> text = value();
      if (!text) return text.status();
      // An empty argument, as an unset shell variable in quotes gives, is refused here instead of
      // becoming an empty path.
      if (text->empty()) return Result<std::filesystem::path>::Error(option + " needs a path, got an empty one");
      return std::filesystem::path(*text);
    };

    if (option == "--help" || option == "-h") {
      // Parsing goes on after this, so a bad option later in the list gives its error and not the
      // help.
      options.help = true;
    } else if (option == "--headless") {
      options.headless = true;
    } else if (option == "--frames") {
      // The upper limit fits an int, so the cast below loses nothing; the same holds for the scene
      // and level.
      Result<int64_t> n = integer(1, 100'000'000);
      if (!n) return n.status();
      options.frames = static_cast<int>(*n);
    } else if (option == "--scene") {
      Result<int64_t> n = integer(0, 1'000);
      if (!n) return n.status();
      options.scene = static_cast<int>(*n);
    } else if (option == "--level") {
      Result<int64_t> n = integer(1, 1'000);
      if (!n) return n.status();
      options.level = static_cast<int>(*n);
    } else if (option == "--seed") {
      // Negative seeds are refused, so the cast to unsigned keeps the number as typed.
      Result<int64_t> n = integer(0, INT64_MAX);
      if (!n) return n.status();
      options.seed = static_cast<uint64_t>(*n);
    } else if (option == "--fixed-dt") {
      Result<std::string> text = value();
      if (!text) return text.status();
      Result<double> seconds = ParseSeconds(option, *text);
      if (!seconds) return seconds.status();
      options.fixedFrameSeconds = *seconds;
    } else if (option == "--ads") {
      Result<std::string> mode = value();
      if (!mode) return mode.status();
      Result<AdsMode> parsed = ParseAdsMode(*mode);
      if (!parsed) return Result<Options>::Error("--ads: " + parsed.message());
      options.ads = *parsed;
    } else if (option == "--profile" || option == "--config" || option == "--log" || option == "--script" ||
               option == "--analytics" || option == "--screenshot" || option == "--data") {
      // The value is fetched once for the whole group, then stored in the one field whose name
      // matches. A new path option needs both the condition above and a line below; with the
      // condition alone its value would be read and dropped.
      Result<std::filesystem::path> p = path();
      if (!p) return p.status();
      if (option == "--profile") options.profile = *p;
      if (option == "--config") options.config = *p;
      if (option == "--log") options.logFile = *p;
      if (option == "--script") options.script = *p;
      if (option == "--analytics") options.analytics = *p;
      if (option == "--screenshot") options.screenshot = *p;
      if (option == "--data") options.data = *p;
    } else if (option == "--autoplay") {
      options.autoplay = BotMode::Fight;
      // The mode is optional, so the next argument is taken only if it does not start with "--".
      // In "--autoplay --headless" the second word stays for the next round; in "--autoplay idle"
      // it is consumed here.
      if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
        const std::string& mode = arguments[++i];
        if (mode == "idle") {
          options.autoplay = BotMode::Idle;
        } else if (mode != "fight") {
          return Result<Options>::Error("--autoplay takes \"fight\" (the default) or \"idle\", got \"" + mode + "\"");
        }
      }
    } else if (option == "--fullscreen" || option == "--windowed") {
      DisplayMode mode = option == "--fullscreen" ? DisplayMode::Fullscreen : DisplayMode::Windowed;
      // Repeating the same mode is accepted; only two different ones are an error, in either
      // order.
      if (options.displayMode && *options.displayMode != mode) {
        return Result<Options>::Error("--fullscreen and --windowed contradict each other; choose one");
      }
      options.displayMode = mode;
    } else if (option == "--size") {
      Result<std::string> text = value();
      if (!text) return text.status();
      Result<WindowSize> size = ParseWindowSize(*text);
      if (!size) return Result<Options>::Error("--size expects " + size.message());
      options.windowSize = *size;
    } else if (option == "--quit-on-outcome") {
      options.quitOnOutcome = true;
    } else if (option == "--report") {
      Result<std::string> format = value();
      if (!format) return format.status();
      // The format has to be given even though there is one choice, so a bare --report at the end
      // fails for lack of a value.
      if (*format != "json") return Result<Options>::Error("--report supports only \"json\", got \"" + *format + "\"");
      options.reportJson = true;
    } else {
      // Stray words end up here too, since there are no positional arguments.
      return Result<Options>::Error("unknown option \"" + option + "\"");
    }
  }
  return options;
}

}  // namespace nf
