/*
 * Checks how controller JSON becomes an AnimatorController and what the loader says when it
 * cannot. Good input is a fixture file with four states and a small document built in code. Bad
 * input is mostly that same document with one field changed by WithChange, so a failing case
 * points at one mistake. ParseAnimatorController takes JSON already in memory and the name to put
 * in its errors, while LoadAnimatorController starts from a path, so unreadable and malformed
 * files are tested through it. Both take a predicate that says which event method names exist.
 */
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace nf {
namespace {

// Answers the loader's question whether an event's method exists; a name it rejects, such as
// "Fier" in the error table, must make the load fail.
bool KnownMethod(std::string_view method) { return method == "Footstep" || method == "Hit"; }

// A valid controller with one field replaced, so each case below reads as its mistake.
nlohmann::json WithChange(const char* pointer, const nlohmann::json& value) {
  // Parsed anew on each call, so a change made for one case cannot leak into the next.
  nlohmann::json document = nlohmann::json::parse(R"({
    "parameters": [{"name": "Walking", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
    "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Walk", "length": 1, "loop": true, "events": [{"time": 0.5, "method": "Footstep"}]}
    ],
    "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "is": true}]},
      {"from": "any", "to": "Idle", "conditions": [{"parameter": "Attack"}]}
    ]
  })");
  // A discarded value means "remove the field". Only the last part of the pointer is used, as a
  // key of the top-level object, so this serves "/states" but not a nested field.
  if (value.is_discarded()) {
    document.erase(nlohmann::json::json_pointer(pointer).back());
  } else {
    // Indexing by pointer creates a member that is not there yet: "/entry" and "/states/0/pose"
    // add a field, while "/states/0/length" replaces one.
    document[nlohmann::json::json_pointer(pointer)] = value;
  }
  return document;
}

TEST(AnimatorController, TheFixtureLoadsWithItsStatesTransitionsAndEvents) {
  // The fixture's events also name PlaySound and Corpse, which the shared predicate rejects.
  Result<std::shared_ptr<const AnimatorController>> loaded = LoadAnimatorController(
      ANIMATION_FIXTURE_DIR "/enemy.json",
      [](std::string_view m) { return KnownMethod(m) || m == "PlaySound" || m == "Corpse"; });
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  // The first star opens the Result and the second the shared pointer. The reference is good only
  // while the loaded result keeps the controller alive.
  const AnimatorController& controller = **loaded;
  EXPECT_EQ(controller.states.size(), 4u);
  EXPECT_EQ(controller.parameters.size(), 3u);
  EXPECT_FALSE(controller.transitions.front().from.has_value()) << "any-state transitions are tried first";
  const ControllerState& walk = controller.states[*controller.FindState("Walk")];
  ASSERT_EQ(walk.events.size(), 2u);
  EXPECT_LT(walk.events[0].time, walk.events[1].time) << "events are kept in time order";
  EXPECT_EQ(controller.states[*controller.FindState("Dead")].pose.kind, PoseKind::FallOver);
}

TEST(AnimatorController, TheDocumentTheErrorCasesChangeIsValid) {
  // Idle's loop is already true, so this writes back the same value and tests the base document
  // itself. Were that invalid, the error cases could fail for a reason other than their own
  // change.
  const nlohmann::json document = WithChange("/states/0/loop", true);
  Result<std::shared_ptr<const AnimatorController>> loaded = ParseAnimatorController(document, "x.json", KnownMethod);
  EXPECT_TRUE(loaded.ok()) << loaded.message();
}

TEST(AnimatorController, LoadErrorsNameTheFileThePlaceAndWhatWasExpected) {
  const nlohmann::json absent = nlohmann::json::value_t::discarded;
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* fragment;
  };
  // Labels in the messages quote the changed document: setting the target to "Run" gives "(Idle ->
  // Run)". Some changes break more than one thing. Renaming Walk to "Idle" also leaves the first
  // transition without its target, yet the message must report the duplicate name.
  const Case cases[] = {
      {"/transitions/0/to", "Run",
       R"(transitions[0] (Idle -> Run).to: no state named "Run" (the states are: Idle, Walk))"},
      {"/transitions/0/from", "Sleep", R"(transitions[0] (Sleep -> Walk).from: no state named "Sleep")"},
      {"/entry", "Run", R"(entry: no state named "Run")"},
      {"/transitions/0/conditions/0/parameter", "Running",
       R"(transitions[0] (Idle -> Walk).conditions[0].parameter: no parameter named "Running")"},
      {"/transitions/1/conditions/0/is", true, R"(transitions[1] (any -> Idle).conditions[0].is: expected no "is" on a trigger)"},
      {"/transitions/0/conditions", nlohmann::json::array(),
       "transitions[0] (Idle -> Walk): expected conditions or an exitTime"},
      {"/transitions/1/conditions", nlohmann::json::array(), "transitions[1] (any -> Idle): expected conditions"},
      {"/transitions/0/exitTime", -1, "transitions[0] (Idle -> Walk).exitTime: expected a number of passes"},
      {"/states/1/events/0/method", "Fier",
       R"(states[1] ("Walk").events[0] ("Fier"): no component type has a method "Fier")"},
      {"/states/1/events/0/time", 1.5,
       R"(states[1] ("Walk").events[0] ("Footstep").time: expected a number of seconds (within the state's length) from 0 to 1, got 1.5)"},
      {"/states/1/events/0/int", 2.5, R"(states[1] ("Walk").events[0] ("Footstep").int: expected a whole number, got 2.5)"},
      {"/states/1/events/0/string", 7, R"(states[1] ("Walk").events[0] ("Footstep").string: expected a string, got 7)"},
      {"/states/1/events/0/float", nlohmann::json::parse(R"("fast")"), R"(.float: expected a number, got "fast")"},
      {"/states/1/name", "Idle", R"(states[1] ("Idle"): a second state named "Idle")"},
      {"/states/1/name", "any", R"(states[1] ("any"): a state may not be named "any")"},
      {"/states/0/length", 0, R"(states[0] ("Idle").length: expected a number of seconds from 0.01 to 3600, got 0)"},
      {"/states/0/pose", nlohmann::json::parse(R"({"kind": "spin"})"),
       R"(states[0] ("Idle").pose.kind: expected one of "bob", "sway", "lean", "fallOver", got "spin")"},
      {"/states/0/pose", nlohmann::json::parse(R"({"kind": "bob", "height": 0.1})"),
       R"(states[0] ("Idle").pose.frequency: expected a number of Hz from 0 to 50 (the field is missing))"},
      {"/states/0/pose", nlohmann::json::parse(R"({"kind": "fallOver", "axis": "w"})"),
       R"(states[0] ("Idle").pose.axis: expected one of "x", "y", "z", got "w")"},
      {"/states/0/pose", nlohmann::json::parse(R"({"kind": "lean", "degrees": 10, "height": 1})"),
       R"(states[0] ("Idle").pose: unknown field "height")"},
      {"/states/0/speed", 2, R"(states[0] ("Idle"): unknown field "speed")"},
      {"/parameters/1/type", "int", R"(parameters[1] ("Attack").type: expected one of "bool", "trigger", got "int")"},
      {"/parameters/1/name", "Walking", R"(parameters[1] ("Walking").name: a second parameter named "Walking")"},
      {"/states", nlohmann::json::array(), "states: expected a list of at least one"},
      {"/states", absent, "states: expected a list of at least one (the field is missing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    Result<std::shared_ptr<const AnimatorController>> loaded =
        ParseAnimatorController(WithChange(c.pointer, c.value), "assets/animations/wolf.json", KnownMethod);
    // Ends the whole test at the first case that loads, since a success has no error text for the
    // checks after it.
    ASSERT_FALSE(loaded.ok());
    // A reverse search from position 0 can match only there, so the message must begin with the
    // file name; the fragment may stand anywhere after it.
    EXPECT_EQ(loaded.message().rfind("assets/animations/wolf.json: ", 0), 0u) << loaded.message();
    EXPECT_NE(loaded.message().find(c.fragment), std::string::npos) << loaded.message();
  }
}

TEST(AnimatorController, UnreadableFilesAreErrorsNamingThem) {
  const std::filesystem::path broken = std::filesystem::temp_directory_path() / "nightfort-animation-broken.json";
  {
    // The inner block closes the stream, so the text is flushed to disk before the loader opens
    // the file.
    std::ofstream out(broken);
    out << R"({"states": [)";
  }
  Result<std::shared_ptr<const AnimatorController>> parsed = LoadAnimatorController(broken, KnownMethod);
  // Removed before the assertions, because a failed ASSERT returns at once and would leave the
  // file behind.
  std::filesystem::remove(broken);
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.message().find(broken.string() + ": not valid JSON"), std::string::npos) << parsed.message();

  Result<std::shared_ptr<const AnimatorController>> missing = LoadAnimatorController("/nonexistent/a.json", KnownMethod);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("/nonexistent/a.json: cannot be read"), std::string::npos) << missing.message();
}

// A number too large for a double is the parser's out-of-range error, not a parse error:
// it is an error line naming the file like any other fault.
TEST(AnimatorController, ANumberBeyondADoubleIsAnErrorNamingTheFile) {
  const std::filesystem::path huge = std::filesystem::temp_directory_path() / "nightfort-animation-huge.json";
  {
    std::ofstream out(huge);
    // 1e400 is past the largest double, about 1.8e308, though the JSON is otherwise well formed.
    out << R"({"states": [{"name": "Idle", "length": 1e400}]})";
  }
  Result<std::shared_ptr<const AnimatorController>> parsed = LoadAnimatorController(huge, KnownMethod);
  std::filesystem::remove(huge);
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.message().find(huge.string() + ": not valid JSON"), std::string::npos) << parsed.message();
  // This wording comes from the JSON library's own exception, so it shows that the cause is passed
  // on to the reader.
  EXPECT_NE(parsed.message().find("number overflow"), std::string::npos) << parsed.message();
}

}  // namespace
}  // namespace nf
