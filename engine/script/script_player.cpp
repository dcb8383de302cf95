/*
 * Turns script text into a list of actions, then plays that list against the input queue, the UI
 * and the world. Parsing comes first and covers the whole text, so a malformed line stops the load
 * before any action has run. Playing walks the list once, front to back, and carries out as many
 * actions in one frame as it can; a wait that has not run out or a fatal error holds it where it
 * is. The control names matter at both stages: the parser uses them to choose between Press and
 * Click, and the player looks up the function to call.
 */
#include "engine/script/script_player.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace nf {
namespace {

// The number must take up the whole word: "1.5s" stops at the "s" and is refused. from_chars also
// accepts "inf" and "nan", which the isfinite test turns away. `out` may have been written even
// when the answer is false.
bool ParseNumber(const std::string& text, double& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The line after its first word, without the blanks around it.
std::string RestAfterVerb(const std::string& line) {
  // For "  click  Main Camera " the verb starts at 2 and ends at 7, the rest starts at 9 and its
  // last letter is at 19, so 11 characters are returned: "Main Camera". Blanks inside the name
  // survive, which joining the split words again would not ensure.
  const std::size_t verbStart = line.find_first_not_of(" \t");
  const std::size_t verbEnd = line.find_first_of(" \t", verbStart);
  if (verbEnd == std::string::npos) return "";
  const std::size_t start = line.find_first_not_of(" \t", verbEnd);
  if (start == std::string::npos) return "";
  // getline leaves the carriage return of a CRLF file on the line; unless trimmed here, it would
  // become part of the name and no button would match.
  const std::size_t end = line.find_last_not_of(" \t\r");
  return line.substr(start, end - start + 1);
}

std::optional<MouseButton> ButtonNamed(const std::string& name) {
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  return std::nullopt;
}

}  // namespace

Result<std::vector<ScriptAction>> ParseScript(const std::string& text, const std::string& label,
                                              const ScriptControls& controls) {
  std::vector<ScriptAction> actions;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines and comments are skipped, so errors give the line an editor
    // shows.
    ++number;
    std::vector<std::string> words = Words(line);
    // The test is on the first word, so an indented '#' line is skipped too. A '#' later in a line
    // starts no comment: "wait 1 # pause" has four words and is refused.
    if (words.empty() || words[0].starts_with('#')) continue;
    auto fail = [&](const std::string& what) {
      return Result<std::vector<ScriptAction>>::Error(label + ":" + std::to_string(number) + ": " + what);
    };
    ScriptAction action;
    action.line = number;
    const std::string& verb = words[0];
    if (verb == "wait") {
      if (words.size() != 2 || !ParseNumber(words[1], action.seconds) || action.seconds < 0) {
        return fail("expected \"wait SECONDS\" with seconds ≥ 0");
      }
      action.kind = ScriptAction::Kind::Wait;
    } else if (verb == "click") {
      // The rest of the line: names and paths may hold spaces ("Main Camera").
      const std::string target = RestAfterVerb(line);
      // A name holds no '/', so "Canvas/OK" is a path that lost its leading slash.
      const bool isPath = target.starts_with('/');
      if (target.empty() || target == "/" || (!isPath && target.find('/') != std::string::npos)) {
        return fail("expected \"click /Path/To/Button\" or \"click NAME\" (a path starts with \"/\", a name has none)");
      }
      // A control the program names comes before a button of the same name.
      action.kind = controls.contains(target) ? ScriptAction::Kind::Press : ScriptAction::Kind::Click;
      // The leading slash stays in the argument: ProcessInput tells a path from a name by it.
      action.argument = target;
    } else if (verb == "key") {
      if (words.size() != 3 || (words[2] != "down" && words[2] != "up")) return fail("expected \"key NAME down|up\"");
      action.kind = ScriptAction::Kind::Key;
      action.argument = words[1];
      action.down = words[2] == "down";
    } else if (verb == "mouse") {
      // A button is set only when there are exactly three words, so the test below can read
      // words[2].
      std::optional<MouseButton> button = words.size() == 3 ? ButtonNamed(words[1]) : std::nullopt;
      if (!button || (words[2] != "down" && words[2] != "up")) {
        return fail("expected \"mouse left|right|middle down|up\"");
      }
      action.kind = ScriptAction::Kind::Mouse;
      action.button = *button;
      action.down = words[2] == "down";
    } else if (verb == "look") {
      double dx = 0;
      double dy = 0;
      if (words.size() != 3 || !ParseNumber(words[1], dx) || !ParseNumber(words[2], dy)) {
        return fail("expected \"look DX DY\" in pixels");
      }
      action.kind = ScriptAction::Kind::Look;
      action.dx = static_cast<float>(dx);
      action.dy = static_cast<float>(dy);
    } else if (verb == "screenshot") {
      // Unlike a click's target, the path is a single word and cannot hold spaces.
      if (words.size() != 2) return fail("expected \"screenshot PATH\"");
      action.kind = ScriptAction::Kind::Screenshot;
      action.argument = words[1];
    } else if (verb == "quit") {
      if (words.size() != 1) return fail("expected \"quit\" alone");
      action.kind = ScriptAction::Kind::Quit;
    } else {
      return fail("unknown action \"" + verb + "\" (expected wait, click, key, mouse, look, screenshot or quit)");
    }
    actions.push_back(std::move(action));
  }
  return actions;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions, std::string label, Input& input, UISystem& ui,
                           ScriptControls controls)
    : actions_(std::move(actions)), label_(std::move(label)), input_(input), ui_(ui), controls_(std::move(controls)) {}

Result<std::unique_ptr<ScriptPlayer>> ScriptPlayer::Load(const std::filesystem::path& file, Input& input, UISystem& ui,
                                                         ScriptControls controls) {
  std::ifstream in(file);
  if (!in) return Result<std::unique_ptr<ScriptPlayer>>::Error(file.string() + ": cannot be read");
  std::stringstream text;
  // An empty file sets the failbit of `text`, but str() still gives an empty string, which parses
  // to no actions.
  text << in.rdbuf();
  // The parser borrows `controls`; they are moved into the player only afterwards, so this order
  // must stay.
  Result<std::vector<ScriptAction>> actions = ParseScript(text.str(), file.string(), controls);
  if (!actions) return actions.status();
  return std::make_unique<ScriptPlayer>(std::move(*actions), file.string(), input, ui, std::move(controls));
}

void ScriptPlayer::ProcessInput(World& world) {
  clock_ += world.realFrameSeconds();
  while (next_ < actions_.size()) {
    const ScriptAction& action = actions_[next_];
    std::string where = label_ + ":" + std::to_string(action.line) + ": ";
    switch (action.kind) {
      case ScriptAction::Kind::Wait:
        // A negative waitUntil_ means that the current wait has not begun. The end is counted from
        // this frame's clock: with frames of 0.1 s, a wait of 0.25 begun at 1.0 ends in the frame
        // at 1.3, and a wait after it counts from 1.3, not 1.25.
        if (waitUntil_ < 0) waitUntil_ = clock_ + action.seconds;
        // The tolerance absorbs rounding in the summed frame times: ten steps of 0.1 add up to
        // 0.9999999999999999, which would otherwise cost a wait of 1 an extra frame.
        if (clock_ + 1e-9 < waitUntil_) return;
        // Without this reset the next wait would find an end already past and finish at once.
        waitUntil_ = -1;
        break;
      case ScriptAction::Kind::Click:
        if (Status clicked = action.argument.starts_with('/') ? ui_.ClickByPath(world, action.argument)
                                                              : ui_.ClickByName(world, action.argument);
            !clicked) {
          world.SetFatalError(where + clicked.message(), kScriptErrorExitCode);
          return;
        }
        break;
      case ScriptAction::Kind::Press: {
        const auto control = controls_.find(action.argument);
        // Load yields a Press only for a name in the map, but the public constructor takes any
        // list of actions, so the lookup is checked again.
        if (control == controls_.end()) {
          world.SetFatalError(where + "no control named " + action.argument, kScriptErrorExitCode);
          return;
        }
        if (Status pressed = control->second(); !pressed) {
          world.SetFatalError(where + pressed.message(), kScriptErrorExitCode);
          return;
        }
        break;
      }
      case ScriptAction::Kind::Key: {
        PlatformEvent event;
        event.type = action.down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
        event.key = action.argument;
        // Only this one change is queued; a key put down stays without a release until the script
        // has its own "up" line.
        input_.Queue(event);
        break;
      }
      case ScriptAction::Kind::Mouse: {
        PlatformEvent event;
        event.type = action.down ? PlatformEventType::MouseButtonDown : PlatformEventType::MouseButtonUp;
        event.button = action.button;
        event.position = input_.mousePosition();
        input_.Queue(event);
        break;
      }
      case ScriptAction::Kind::Look: {
        PlatformEvent event;
        event.type = PlatformEventType::MouseMotion;
        // The pointer's position is repeated unchanged; the motion is carried by `delta` alone.
        event.position = input_.mousePosition();
        event.delta = Vector2(action.dx, action.dy);
        input_.Queue(event);
        break;
      }
      case ScriptAction::Kind::Screenshot:
        // Neither a missing taker nor a failed screenshot ends the run, unlike a failed click.
        if (!screenshot_) {
          world.log().Info(where + "no screenshot in a headless run");
        } else if (Status taken = screenshot_(action.argument); !taken) {
          world.log().Error(where + taken.message());
        }
        break;
      case ScriptAction::Kind::Quit:
        world.application().Quit();
        break;
    }
    // No frame passes between actions, so a key's "down" and "up" lines need a wait between them
    // to fall in different frames.
    ++next_;
  }
}

}  // namespace nf
