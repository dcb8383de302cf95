// Scenes and prefabs: loading files, references between objects, Instantiate copies,
// objects kept across loads, asynchronous loads, and the errors of bad files.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/core/prefab_library.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Exercises the way from JSON text to live objects: reading files, building scenes and prefabs,
// resolving references, switching scenes and refusing bad input. Tests write files into the
// TestWorld's asset folder, then load them through the scene manager, the prefab library or
// LoadSceneText. A load through the scene manager takes effect during later frames, so Step has to
// run before its result can be seen, while LoadSceneText reports success or failure at once.
// Recorder's journal, emptied in SetUp, shows which objects woke and in what order. Failures come
// back as a Status or Result message, or as a log line.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    Recorder::Register(world.types());
  }
  // A build list of scene files named scene0.json …; each holds one object "Root<i>".
  void WriteBuildList(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      std::string path = "scenes/scene" + std::to_string(i) + ".json";
      // For i = 1 this writes a scene "S1" with one object "Root1", whose recorder is labelled
      // "s1"; tests recognise the scene by any of these names.
      test.assets().Write(path, R"({"name": "S)" + std::to_string(i) + R"(", "objects": [{"name": "Root)" +
                                    std::to_string(i) + R"(", "components": [{"type": "Recorder", "label": "s)" +
                                    std::to_string(i) + R"("}]}]})");
      paths.push_back(path);
    }
    // A scene's build index is its position in this list, so index 1 means scene1.json.
    world.sceneManager().SetBuildList(paths);
  }
  TestWorld test;
  World& world = test.world();
};

TEST_F(Scenes, AJsonFileIsReadWholeAndABadOneNamedWithWhatIsWrong) {
  std::string big = R"({"objects": [)";
  // About half a megabyte of text, so a reader that stopped after one buffer would lose the end;
  // the check on the last object, 19999, would notice.
  for (int i = 0; i < 20000; ++i) big += std::string(i > 0 ? ", " : "") + R"({"name": "Object )" + std::to_string(i) + R"("})";
  test.assets().Write("big.json", big + "]}");
  Result<Json> read = ReadJsonFile(test.assets().path() / "big.json");
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ((*read)["objects"].size(), 20000u);
  EXPECT_EQ((*read)["objects"][19999]["name"], "Object 19999");

  test.assets().Write("empty.json", "");
  // Writing a file inside it is what brings "folder" into being, for the case below that reads a
  // folder as if it were a file.
  test.assets().Write("folder/inside.json", "{}");
  struct Case {
    const char* file;
    const char* message;
  };
  // For the empty file just the name is checked, as the rest of that message is the parser's own
  // wording.
  for (const Case& c : {Case{"empty.json", "empty.json: "}, Case{"folder", "folder: is a folder, expected a file"},
                        Case{"missing.json", "missing.json: cannot be read"}}) {
    Result<Json> bad = ReadJsonFile(test.assets().path() / c.file);
    ASSERT_FALSE(bad.ok()) << c.file;
    EXPECT_NE(bad.message().find(c.message), std::string::npos) << bad.message();
  }
}

TEST_F(Scenes, ASceneFileBuildsItsTreeWithFieldsAndReferences) {
  // Both ways of referring are used: "/Holder/Child" is a path from the scene's roots and
  // "#second" is an id. Each names an object that comes later in the text, so references can be
  // resolved only after the objects exist.
  ASSERT_TRUE(test.LoadSceneText(R"({"name": "Fixture", "objects": [
    {"name": "Holder", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Recorder", "label": "holder", "counter": 7, "amount": 0.5,
                     "other": "/Holder/Child", "peer": "#second"}],
     "children": [{"name": "Child", "active": false}]},
    {"name": "Second", "id": "second", "components": [{"type": "Recorder", "label": "second"}]}
  ]})"));
  GameObject* holder = world.Find("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->tag, "Player");
  EXPECT_EQ(holder->layer, 8);
  // A yaw of 90 degrees turns the forward axis from +Z to +X, so the x component is about 1.
  EXPECT_NEAR(holder->transform().forward().x, 1.0f, 1e-5f);
  auto* recorder = holder->GetComponent<Recorder>();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->counter, 7);
  EXPECT_FLOAT_EQ(recorder->amount, 0.5f);
  // The target is inactive, yet the reference finds it; resolving does not depend on the object
  // being awake.
  ASSERT_TRUE(recorder->other);
  EXPECT_EQ(recorder->other->name, "Child");
  EXPECT_FALSE(recorder->other->activeSelf());
  ASSERT_TRUE(recorder->peer);
  EXPECT_EQ(recorder->peer->label, "second");
  EXPECT_EQ(world.activeScene().name, "Fixture");
  // Components wake in the order of the file. Child has no recorder, so it leaves no line.
  EXPECT_EQ(JournalOf("Awake"), (std::vector<std::string>{"holder.Awake", "second.Awake"}));
}

TEST_F(Scenes, AReferenceIntoTheOldSceneIsEmptyAfterALoad) {
  WriteBuildList(2);
  world.sceneManager().LoadScene(0);
  test.Step();
  // A Ref is used because it turns empty when its object is destroyed; a plain pointer could not
  // be tested after the load.
  Ref<GameObject> root0(world.Find("Root0"));
  ASSERT_TRUE(root0);
  world.sceneManager().LoadScene(1);
  EXPECT_TRUE(root0) << "an at-once load applies at the start of the next frame";
  test.Step();
  EXPECT_FALSE(root0);
  EXPECT_NE(world.Find("Root1"), nullptr);
  EXPECT_EQ(world.sceneManager().GetActiveScene().buildIndex, 1);
  // The old scene's component receives OnDestroy once, as part of the change of scene.
  EXPECT_EQ(JournalOf("OnDestroy"), (std::vector<std::string>{"s0.OnDestroy"}));
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurviveAndAreStillFound) {
  WriteBuildList(2);
  world.sceneManager().LoadScene(0);
  test.Step();
  GameObject& music = world.CreateGameObject("MenuSound");
  GameObject& child = world.CreateGameObject("Track", &music.transform());
  world.DontDestroyOnLoad(child);  // keeps the whole tree, from its root
  world.sceneManager().LoadScene(1);
  test.Step(2);
  // The root survives although the call named its child, and it is the same object at the same
  // address, not a copy.
  EXPECT_EQ(world.Find("MenuSound"), &music);
  EXPECT_EQ(world.FindByPath("/MenuSound/Track"), &child);
  EXPECT_EQ(world.Find("Root0"), nullptr);
}

// Freezes the game while its scene is made, as the mission does, and keeps the frame
// time its updates saw.
class FreezeOnAwake final : public Behaviour {
 public:
  // Awake runs while the scene is being made, ahead of its first Update, so the scale must already
  // count for the frame that is under way.
  void Awake() override { time().timeScale = 0; }
  void Update() override { seen.push_back(time().deltaTime); }
  std::vector<float> seen;
};

TEST_F(Scenes, ASceneThatFreezesTheGameWhileItIsMadeRunsItsFirstFrameFrozen) {
  world.types().Register<FreezeOnAwake>("FreezeOnAwake");
  test.assets().Write("scenes/frozen.json", R"({"name": "Frozen", "objects": [
      {"name": "Controller", "components": [{"type": "FreezeOnAwake"}]}]})");
  world.sceneManager().SetBuildList({"scenes/frozen.json"});
  world.sceneManager().LoadScene(0);
  test.Step(3);
  FreezeOnAwake* controller = world.Find("Controller")->GetComponent<FreezeOnAwake>();
  ASSERT_NE(controller, nullptr);
  // Three steps give three entries, so the frame that makes the scene also updates it; a delta
  // worked out before the load would show up as a first value above 0.
  EXPECT_EQ(controller->seen, (std::vector<float>{0, 0, 0}));
  world.time().timeScale = 1;
}

TEST_F(Scenes, AnAsyncLoadReportsProgressAndActivatesOnceBuilt) {
  WriteBuildList(3);
  world.sceneManager().LoadScene(0);
  test.Step();
  auto operation = world.sceneManager().LoadSceneAsync(1);
  EXPECT_FLOAT_EQ(operation->progress, 0);
  std::vector<float> progress;
  // The loop is bounded at six frames so that a load that never finishes fails the test and does
  // not hang it.
  for (int frame = 0; frame < 6 && !operation->isDone; ++frame) {
    test.Step();
    progress.push_back(operation->progress);
  }
  EXPECT_TRUE(operation->isDone);
  // One value per frame: 0.5 once the file is read, 0.9 once the scene is built but not active, 1
  // when it has taken over.
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 1.0f}));
  EXPECT_NE(world.Find("Root1"), nullptr);
  EXPECT_EQ(world.Find("Root0"), nullptr);
}

TEST_F(Scenes, ANewerLoadReplacesAPendingOneSoOnlyTheNewestActivates) {
  WriteBuildList(3);
  world.sceneManager().LoadScene(0);
  test.Step();
  auto first = world.sceneManager().LoadSceneAsync(1);
  test.Step(2);  // read and built, not yet active
  auto second = world.sceneManager().LoadSceneAsync(2);
  test.Step(5);
  EXPECT_TRUE(second->isDone);
  // The replaced operation does not report completion, even after five more frames, so code
  // waiting on its isDone would go on waiting.
  EXPECT_FALSE(first->isDone);
  EXPECT_EQ(world.sceneManager().GetActiveScene().buildIndex, 2);
  // The journal has no "s1.Awake": scene 1 was built, but its components were not woken before it
  // was dropped.
  EXPECT_TRUE(JournalOf("Awake") == (std::vector<std::string>{"s0.Awake", "s2.Awake"}))
      << "the replaced scene never woke";
}

// A load that replaces a staged one unloads that scene from inside the Update pass; the
// pass must still reach every component after the one that asked, each once. Idle leaves the
// Update list at its first call in that same pass, so the list has a hole to close.
TEST_F(Scenes, ALoadAskedForInUpdateWhileAnotherIsStagedLeavesThatPassWhole) {
  struct Idle : Behaviour {};
  struct Loader : Behaviour {
    Ref<Behaviour> idle;
    int updates = 0;
    void Update() override {
      // Frame 1 asks for scene 1, frame 2 enables Idle, and in frame 3 Idle gets its first Update
      // just before this component replaces the built scene 1 with scene 2. Both disturbances then
      // fall in the same pass.
      ++updates;
      if (updates == 1) world().sceneManager().LoadSceneAsync(1);
      if (updates == 2) idle->SetEnabled(true);  // starts, and first updates, next frame
      if (updates == 3) world().sceneManager().LoadSceneAsync(2);  // scene 1 is built by now
    }
  };
  world.types().Register<Idle>("Idle");
  world.types().Register<Loader>("Loader");
  WriteBuildList(3);
  // The order of creation matters: Idle and Loader come before the two recorders, so a pass that
  // skipped or repeated entries after the change would show in the recorders' lines.
  Idle& idle = world.CreateGameObject("Idle").AddComponent<Idle>();
  idle.SetEnabled(false);
  world.CreateGameObject("Loader").AddComponent<Loader>().idle = &idle;
  // The label is set after the component has woken, so its Awake line carries the default "r";
  // that does no harm, as the test reads Update lines.
  world.CreateGameObject("First After").AddComponent<Recorder>().label = "a";
  world.CreateGameObject("Second After").AddComponent<Recorder>().label = "b";
  // Four frames are enough to reach the replacement in frame 3, and end before scene 2 can take
  // over and remove the recorders.
  test.Step(4);
  std::vector<std::string> expected;
  for (int frame = 0; frame < 4; ++frame) expected.insert(expected.end(), {"a.Update", "b.Update"});
  EXPECT_EQ(JournalOf("Update"), expected);
}

TEST_F(Scenes, AnIndexOutsideTheBuildListIsAnErrorLineAndChangesNothing) {
  WriteBuildList(1);
  world.sceneManager().LoadScene(0);
  test.Step();
  world.sceneManager().LoadScene(5);
  test.Step();
  // A bad index is reported through the log and the current scene stays; LoadScene hands nothing
  // back that the caller could check.
  EXPECT_TRUE(test.log().Contains("Scene with build index 5 couldn't be loaded"));
  EXPECT_NE(world.Find("Root0"), nullptr);
}

TEST_F(Scenes, InstantiateCopiesFieldsAndChildrenAndPointsInnerReferencesAtTheCopies) {
  test.WritePrefab("crate", R"({"name": "Crate", "tag": "Enemy", "components": [
      {"type": "Recorder", "label": "crate", "counter": 3, "other": "/Crate/Lid", "peer": "#outside"}],
    "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
  // "#outside" does not exist in the prefab file, so this prefab must fail…
  Result<GameObject*> broken = world.prefabs().Get("crate");
  ASSERT_FALSE(broken);
  // The message leads from the file to the object's path, then to the component and field, and
  // ends with the reference that failed.
  EXPECT_NE(broken.message().find("prefabs/crate.json: /Crate: Recorder.peer: reference \"#outside\""), std::string::npos)
      << broken.message();

  test.WritePrefab("box", R"({"name": "Box", "tag": "Enemy", "components": [
      {"type": "Recorder", "label": "box", "counter": 3, "other": "/Box/Lid"}],
    "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
  Result<GameObject*> prefab = world.prefabs().Get("box");
  ASSERT_TRUE(prefab) << prefab.message();
  EXPECT_EQ(world.Find("Box"), nullptr) << "a template is never found";

  GameObject& outsider = world.CreateGameObject("Outsider");
  (*prefab)->GetComponent<Recorder>()->peer = &outsider.AddComponent<Recorder>();
  Recorder& original = *(*prefab)->GetComponent<Recorder>();
  // Instantiate is given a component but copies the whole object with its children, and returns
  // the matching component of the copy.
  Recorder& copy = world.Instantiate(original, Vector3(5, 0, 0), IdentityRotation());
  EXPECT_EQ(copy.counter, 3);
  EXPECT_EQ(copy.gameObject().tag, "Enemy");
  ASSERT_TRUE(copy.other);
  EXPECT_NE(copy.other.get(), original.other.get()) << "inner references point at the copy's own objects";
  // The copied reference leads to the Lid under the copy. Had it kept the template's Lid, each
  // instance would share and change that one object.
  EXPECT_EQ(copy.other->transform().parent(), &copy.transform());
  EXPECT_NEAR(copy.other->transform().position().y, 1.0f, 1e-6f);
  // Lid sits at (0, 1, 0) within the box and the copy stands at (5, 0, 0), so its world position
  // is (5, 1, 0).
  EXPECT_NEAR(copy.other->transform().position().x, 5.0f, 1e-6f);
  EXPECT_EQ(copy.peer.get(), original.peer.get()) << "outer references stay as they were";
  EXPECT_TRUE(copy.isAwake());
  // The template holds components but stays asleep; its hooks do not run, while the copy woke
  // during Instantiate.
  EXPECT_FALSE(original.isAwake());
}

TEST_F(Scenes, APrefabInstanceInASceneTakesItsOverrides) {
  test.WritePrefab("enemies/wolf", R"({"name": "Wolf", "components": [{"type": "Recorder", "counter": 1}]})");
  ASSERT_TRUE(test.LoadSceneText(R"({"objects": [
    {"prefab": "enemies/wolf", "name": "Wolf 2", "position": [4, 0, 0],
     "components": [{"type": "Recorder", "counter": 9}]}]})"));
  GameObject* wolf = world.Find("Wolf 2");
  ASSERT_NE(wolf, nullptr);
  // The scene lists a Recorder for an object whose prefab already has one. The entry changes the
  // existing component, taking counter from 1 to 9, and does not add a second.
  EXPECT_EQ(wolf->GetComponents<Recorder>().size(), 1u);
  EXPECT_EQ(wolf->GetComponent<Recorder>()->counter, 9);
}

// A bad file, then the fragments its one error line must carry.
// A children file: built when its object first wakes, never while it sleeps, and once.
TEST_F(Scenes, AChildrenFileIsBuiltWhenItsObjectFirstWakesAndOnlyThen) {
  // References in this file reach in two directions: "/Outside" names an object of the scene that
  // holds it, and "#deep" an id within the file itself.
  test.assets().Write("scenes/more.json", R"({"children": [
    {"name": "Inner", "components": [{"type": "Recorder", "label": "inner", "other": "/Outside", "peer": "#deep"}],
     "children": [{"name": "Deep", "id": "deep", "components": [{"type": "Recorder", "label": "deep"}]}]}]})");
  ASSERT_TRUE(test.LoadSceneText(R"({"objects": [
    {"name": "Holder", "active": false, "childrenFile": "scenes/more.json",
     "children": [{"name": "Written", "components": [{"type": "Recorder", "label": "written"}]}]},
    {"name": "Outside"}]})"));
  GameObject* holder = world.FindByPath("/Holder");
  ASSERT_NE(holder, nullptr);
  // The one child is "Written", which stands in the scene file itself.
  EXPECT_EQ(holder->transform().childCount(), 1) << "nothing is built while the holder sleeps";

  holder->SetActive(true);
  // "Written" and "Inner" are the two children, both present as soon as SetActive returns; "Deep"
  // hangs below "Inner" and is not counted here.
  ASSERT_EQ(holder->transform().childCount(), 2);
  auto* inner = world.FindByPath("/Holder/Inner")->GetComponent<Recorder>();
  ASSERT_TRUE(inner->other);
  EXPECT_EQ(inner->other.get(), world.FindByPath("/Outside")) << "paths start at the scene's roots";
  ASSERT_TRUE(inner->peer);
  EXPECT_EQ(inner->peer->label, "deep");
  // Children written in the scene wake before those from the file, and within the file parents
  // wake before their children.
  EXPECT_EQ(JournalOf("Awake"), (std::vector<std::string>{"written.Awake", "inner.Awake", "deep.Awake"}));

  // A second activation must not read the file again, or the holder would gain another "Inner"
  // each time it is switched on.
  holder->SetActive(false);
  holder->SetActive(true);
  EXPECT_EQ(holder->transform().childCount(), 2) << "built once";
  EXPECT_FALSE(test.log().Contains("childrenFile"));
}

// A children file that cannot be built leaves its holder waking without those children,
// with an error line naming the file and what is wrong.
TEST_F(Scenes, ABadChildrenFileIsAnErrorLineAndItsHolderWakesWithoutIt) {
  struct Case {
    const char* file;
    const char* text;  // nullptr: the file is missing
    const char* fragment;
  };
  const Case cases[] = {
      {"scenes/missing.json", nullptr, "scenes/missing.json: cannot be read"},
      {"scenes/field.json", R"({"children": [{"name": "A", "components": [{"type": "Recorder", "speed": 1}]}]})",
       "unknown field \"speed\""},
      {"scenes/reference.json", R"({"children": [{"name": "A", "components": [{"type": "Recorder", "other": "/Nowhere"}]}]})",
       "\"/Nowhere\" names no object"},
      {"scenes/self.json", R"({"children": [{"name": "Again", "childrenFile": "scenes/self.json"}]})",
       "name the file itself"},
      {"scenes/shape.json", R"({"objects": []})", "expected a children file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Journal and captured log are cleared for each case, so a line left by an earlier file cannot
    // satisfy the checks of a later one.
    Journal().clear();
    test.log().ClearCaptured();
    if (c.text) test.assets().Write(c.file, c.text);
    // Loading succeeds even for a bad children file, because the holder is inactive and the file
    // is not read until it wakes.
    ASSERT_TRUE(test.LoadSceneText(std::string(R"({"objects": [{"name": "Holder", "active": false, "childrenFile": ")") +
                                   c.file + R"(", "components": [{"type": "Recorder", "label": "holder"}]}]})"));
    GameObject* holder = world.FindByPath("/Holder");
    holder->SetActive(true);
    EXPECT_TRUE(holder->activeInHierarchy());
    EXPECT_TRUE(test.log().Contains(c.fragment)) << "lacks: " << c.fragment;
    EXPECT_TRUE(test.log().Contains(c.file));
    const bool selfNaming = std::string_view(c.file) == "scenes/self.json";
    // In the self-naming case the file is sound up to its child "Again", which is built and
    // counted; the error arises when that child would load the same file once more. The other
    // files leave no child at all.
    EXPECT_EQ(holder->transform().childCount(), selfNaming ? 1 : 0) << "no partial children";
    // The holder's own component still wakes, so a bad children file costs the scene those
    // children and nothing else.
    EXPECT_EQ(JournalOf("Awake"), (std::vector<std::string>{"holder.Awake"}));
  }
}

// Tools that read a scene without running it see every children file's objects.
TEST_F(Scenes, EveryChildrenFileOfASceneThatDoesNotRunCanBeBuiltAtOnce) {
  test.assets().Write("scenes/a.json", R"({"children": [{"name": "FromA", "childrenFile": "scenes/b.json"}]})");
  test.assets().Write("scenes/b.json", R"({"children": [{"name": "FromB", "components": [{"type": "Recorder"}]}]})");
  Scene& staged = world.AddScene(SceneRole::Staged, "staged", -1);
  // The name passed here serves the messages; the document itself comes from the text below, and
  // no file called staged.json is written.
  SceneLoader loader(world, staged, "staged.json");
  Result<Json> document = ParseJsonText(
      R"({"objects": [{"name": "Level", "active": false, "childrenFile": "scenes/a.json"}]})", "staged.json");
  ASSERT_TRUE(document.ok());
  ASSERT_TRUE(loader.LoadSceneDocument(*document));
  // "Level" is inactive and nothing here activates it, so its children file would stay unread
  // without this call.
  ASSERT_TRUE(world.BuildEveryChildrenFile(staged));
  GameObject* level = world.RootObjects(staged).front();
  // The path runs through both files: scenes/a.json supplies FromA, whose own children file
  // scenes/b.json supplies FromB. Files named by other children files are therefore built too.
  ASSERT_NE(level->transform().Find("FromA/FromB"), nullptr);
  EXPECT_TRUE(JournalOf("Awake").empty()) << "nothing wakes in a scene that does not run";
  world.UnloadScene(staged);
}

// One refused document with the pieces of text its message must contain. GoogleTest finds PrintTo
// by the argument's type and prints the case's name where it would otherwise dump the bytes of the
// struct.
struct BadFileCase {
  const char* name;
  const char* json;
  std::vector<std::string> fragments;
  friend void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }
};

// Inherits the Scenes fixture, so each case runs in a fresh world with Recorder registered and an
// empty journal.
class BadSceneFiles : public Scenes, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSceneFiles, AreRefusedWithAnErrorNamingFileObjectAndFieldAndLeaveNoObject) {
  const BadFileCase& c = GetParam();
  Status loaded = test.LoadSceneText(c.json);
  ASSERT_FALSE(loaded);
  for (const std::string& fragment : c.fragments) {
    // Fragments are looked for one by one, so the wording between them may change without breaking
    // the cases.
    EXPECT_NE(loaded.message().find(fragment), std::string::npos) << loaded.message() << "\nlacks: " << fragment;
  }
  // A frame runs before counting, which gives removals that wait for the end of a frame time to
  // finish, and any object left behind a chance to show itself.
  test.Step();
  EXPECT_EQ(world.objectCount(), 0u) << "no partial scene";
  EXPECT_TRUE(JournalOf("Awake").empty());
}

// The number cases fail at different stages: 1e999 is too large for a double and fails in parsing,
// 1e300 fits a double but not a float, whose largest value is about 3.4e38, and a volume of 1e30
// fits a float but not the field's range of 0 to 1. The last argument turns each case's name into
// the test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFiles,
    ::testing::Values(
        BadFileCase{"NotJson", R"({"objects": [)", {"scenes/test.json", "parse error"}},
        BadFileCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                    {"scenes/test.json", "/A", "unknown component type \"Nope\""}},
        BadFileCase{"UnknownField",
                    R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "speed": 1}]}]}]})",
                    {"scenes/test.json", "/A/B", "Recorder", "unknown field \"speed\""}},
        BadFileCase{"WrongValueType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "counter": "7"}]}]})",
                    {"/A", "Recorder.counter", "expected an integer, got a string"}},
        BadFileCase{"BrokenReference",
                    R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "/A/Missing"}]}]})",
                    {"/A", "Recorder.other", "\"/A/Missing\" names no object"}},
        BadFileCase{"ReferenceOfWrongKind",
                    R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "/B"}]}, {"name": "B"}]})",
                    {"Recorder.peer", "object /B has no Recorder component"}},
        BadFileCase{"MissingPrefab", R"({"objects": [{"prefab": "ghost", "name": "G"}]})", {"prefabs/ghost.json", "cannot be read"}},
        BadFileCase{"PrefabOutsideTheFolder", R"({"objects": [{"prefab": "../secret", "name": "G"}]})",
                    {"is not a relative name"}},
        BadFileCase{"ChildrenFileOutsideTheFolder",
                    R"({"objects": [{"name": "A", "active": false, "childrenFile": "../secret.json"}]})",
                    {"/A", "childrenFile", "inside the asset folder"}},
        BadFileCase{"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 32}]})", {"/A", "layer"}},
        BadFileCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", {"/A", "unknown object key \"colour\""}},
        BadFileCase{"NumberBeyondADouble", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
                    {"scenes/test.json", "number overflow", "1e999"}},
        BadFileCase{"NumberBeyondAFloat", R"({"objects": [{"name": "A", "scale": [1, 1e300, 1]}]})",
                    {"scenes/test.json", "/A", "scale", "[1]", "float range"}},
        BadFileCase{"FieldBeyondAFloat", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "amount": -1e39}]}]})",
                    {"/A", "Recorder.amount", "float range"}},
        BadFileCase{"FieldBelowItsRange", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "volume": -0.5}]}]})",
                    {"/A", "Recorder.volume", "from 0 to 1", "-0.5"}},
        BadFileCase{"FieldAboveItsRange", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "volume": 1e30}]}]})",
                    {"/A", "Recorder.volume", "from 0 to 1"}}),
    [](const ::testing::TestParamInfo<BadFileCase>& param) { return std::string(param.param.name); });

// Nesting no loader may recurse through: deep children, deep arrays in a field, deep
// objects. Each is refused at reading, before any walk over the document.
TEST_F(Scenes, NestingDeeperThanTheLimitIsAnErrorNotAStackOverflow) {
  std::string deepChildren = R"({"objects": [)";
  // Each round opens two levels, an object and its children array, so 5000 rounds nest about 10000
  // deep; the next loop closes them in pairs.
  for (int i = 0; i < 5000; ++i) deepChildren += R"({"name": "N", "children": [)";
  for (int i = 0; i < 5000; ++i) deepChildren += "]}";
  deepChildren += "]}";
  const std::string deepArray = R"({"objects": [{"name": "A", "position": )" + std::string(200000, '[') +
                                std::string(200000, ']') + "}]}";
  // The lambda builds 100000 nested objects around the number 1 and is called on the spot, which
  // lets the finished text be const.
  const std::string deepObject = R"({"objects": [], "name": )" + [] {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += R"({"a": )";
    return text + "1" + std::string(100000, '}');
  }() + "}";
  for (const std::string& text : {deepChildren, deepArray, deepObject}) {
    Status loaded = test.LoadSceneText(text);
    ASSERT_FALSE(loaded);
    // All three shapes must give the same message, so arrays and objects count towards one shared
    // limit of 64 levels.
    EXPECT_NE(loaded.message().find("scenes/test.json: arrays and objects nest deeper than 64 levels"), std::string::npos)
        << loaded.message();
  }
  // Nothing was built from any of the three documents, not even the outermost objects.
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Scenes, NestingUpToTheLimitLoads) {
  std::string text = R"({"objects": [)";
  // With a limit of 64 this gives (64 - 2) / 2 = 31 objects, each the child of the one before.
  constexpr int kObjects = (kMaxJsonDepth - 2) / 2;  // the scene object and its array, then two levels per object
  for (int i = 0; i < kObjects; ++i) text += std::string(i > 0 ? R"(, "children": [)" : "") + R"({"name": "N")";
  // Closes from the inside out: thirty times "}]" ends an object and the children array around it,
  // and the last "}" ends the root object. The line below closes the list and the scene.
  for (int i = 0; i < kObjects; ++i) text += i + 1 < kObjects ? "}]" : "}";
  text += "]}";
  ASSERT_TRUE(test.LoadSceneText(text));
}

// A path that is not a regular file is refused at once: a FIFO would block the reader
// forever, a folder reads as nothing.
TEST_F(Scenes, AFolderOrAFifoGivenAsADataFileIsRefusedWithAMessage) {
  TempDirectory dir;
  const std::filesystem::path fifo = dir.path() / "scene.json";
  // mkfifo returns 0 on success, and the test stops here if the file system refuses it, since the
  // checks below would then be about a missing file.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Nothing ever writes to this FIFO, so opening it for reading in the usual way would wait
  // without end. The kind of file has to be checked before it is opened.
  Result<Json> fromFifo = ReadJsonFile(fifo);
  ASSERT_FALSE(fromFifo);
  EXPECT_NE(fromFifo.message().find(fifo.string() + ": is a FIFO"), std::string::npos) << fromFifo.message();
  Result<Json> fromFolder = ReadJsonFile(dir.path());
  ASSERT_FALSE(fromFolder);
  EXPECT_NE(fromFolder.message().find("is a folder, expected a file"), std::string::npos) << fromFolder.message();
}

}  // namespace
}  // namespace nf::testing
