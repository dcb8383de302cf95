// The game as a user installs it: `cmake --install` of this build into a scratch prefix
// holds the binary, the data and the desktop files and nothing else, the installed
// binary runs headless from an unrelated folder, and the Debian package made by cpack
// depends on the runtime packages of what the binary links and runs once unpacked.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

// Runs this build's own cmake and cpack in a scratch folder and judges them by the files, texts
// and exit codes they leave. The install is repeated before each test that uses the prefix, so a
// test may move parts of its tree without disturbing another. The package test needs no prefix and
// builds, unpacks and runs its own copy. The game is started from an unrelated folder, so data
// reachable only through the working directory would not be found. The application identifier has
// to agree across file names, desktop entry, configuration and metainfo.
constexpr const char* kAppId = "com.nightfort.horror.shooter";

// A file that cannot be opened gives an empty string, so a missing file shows up at the caller as
// a text not found or as a JSON parse error.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every regular file under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const std::filesystem::path& root) {
  // The set sorts the paths, so two trees compare equal whatever order the iterator visits them
  // in. Directories are left out, so an empty one goes unnoticed. A root that does not exist
  // throws.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(root).string());
  }
  return files;
}

// The shell's exit status is 0 only when it can resolve the name.
bool Found(const std::string& program) { return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0; }

// Installs into a fresh prefix before each test. A failed install ends SetUp with a fatal failure,
// and the test body is then not run. The folder the game starts in lies beside the prefix, not
// inside it, and has to exist before RunInstalled is called.
class Installed : public Program {
 protected:
  void SetUp() override {
    prefix = scratch.path() / "prefix";
    BinaryRun install = RunBinary(NIGHTFORT_CMAKE, "--install '" NIGHTFORT_BUILD_DIR "' --prefix '" + prefix.string() + "'", scratch);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    elsewhere = scratch.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
  }
  BinaryRun RunInstalled(const std::string& arguments) const {
    return RunBinary((prefix / "bin/nightfort").string(), arguments + " " + profileOption(), scratch, elsewhere);
  }
  std::filesystem::path prefix;
  std::filesystem::path elsewhere;
};

TEST_F(Installed, TheTreeHoldsTheBinaryTheDataAndTheDesktopFilesAndNothingElse) {
  std::set<std::string> expected = {
      "bin/nightfort",
      std::string("share/applications/") + kAppId + ".desktop",
      std::string("share/metainfo/") + kAppId + ".metainfo.xml",
  };
  for (int size : {64, 128, 256}) {
    expected.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + kAppId + ".png");
  }
  // The list comes from the source tree, so a new asset needs no change here. The comparison below
  // is exact: a file left out of the install fails it just as an extra one does.
  for (const std::string& data : FilesUnder(std::filesystem::path(NIGHTFORT_SOURCE_DIR) / "assets")) {
    expected.insert("share/nightfort/" + data);
  }
  EXPECT_EQ(FilesUnder(prefix), expected);

  auto permissions = std::filesystem::status(prefix / "bin/nightfort").permissions();
  EXPECT_NE(permissions & std::filesystem::perms::others_exec, std::filesystem::perms::none);
}

TEST_F(Installed, TheDesktopEntryIconsAndAppStreamEntryAgree) {
  const std::string entry = ReadText(prefix / "share/applications" / (std::string(kAppId) + ".desktop"));
  for (const std::string line : {"[Desktop Entry]", "Type=Application", "Name=Nightfort", "Exec=nightfort",
                                 "Categories=Game;", "Terminal=false"}) {
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  }
  // The line end belongs to the match, so a longer value, such as the identifier with .png after
  // it, does not pass.
  EXPECT_NE(entry.find(std::string("Icon=") + kAppId + "\n"), std::string::npos);
  // The window names itself by the configured identifier, so the desktop matches it to this entry.
  EXPECT_NE(entry.find(std::string("StartupWMClass=") + kAppId + "\n"), std::string::npos);
  nlohmann::json config = nlohmann::json::parse(ReadText(prefix / "share/nightfort/config.json"));
  EXPECT_EQ(config["applicationIdentifier"], kAppId);

  for (int size : {64, 128, 256}) {
    const std::string side = std::to_string(size);
    Result<Texture> icon = LoadPng(prefix / ("share/icons/hicolor/" + side + "x" + side + "/apps") / (std::string(kAppId) + ".png"));
    ASSERT_TRUE(icon) << icon.message();
    EXPECT_EQ(icon->width(), size);
    EXPECT_EQ(icon->height(), size);
    // Index 3 is the alpha channel: 0 is fully transparent, 255 fully opaque. For the 64 pixel
    // icon the centre is pixel (32, 32).
    EXPECT_EQ(icon->Pixel(0, 0)[3], 0) << "the corners are rounded off";
    EXPECT_EQ(icon->Pixel(size / 2, size / 2)[3], 255);
  }

  const std::string metainfo = ReadText(prefix / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml"));
  EXPECT_NE(metainfo.find(std::string("<id>") + kAppId + "</id>"), std::string::npos);
  EXPECT_NE(metainfo.find(std::string("<launchable type=\"desktop-id\">") + kAppId + ".desktop</launchable>"),
            std::string::npos);
  EXPECT_NE(metainfo.find("<screenshot type=\"default\">"), std::string::npos);
  // The size is read from the image itself, so replacing the screenshot with one of another size
  // fails here until the metainfo is changed too. An image of 800 by 600 needs the text
  // width="800" height="600".
  Result<Texture> screenshot = LoadPng(std::filesystem::path(NIGHTFORT_SOURCE_DIR) / "docs/screenshot.png");
  ASSERT_TRUE(screenshot) << screenshot.message();
  EXPECT_NE(metainfo.find("width=\"" + std::to_string(screenshot->width()) + "\" height=\"" +
                          std::to_string(screenshot->height()) + "\""),
            std::string::npos)
      << "the entry gives the committed screenshot's size";
}

TEST_F(Installed, TheBinaryFindsItsDataThroughThePrefixFromAnyFolder) {
  BinaryRun run = RunInstalled("--headless --frames 5 --scene 4 --level 1 --report json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], 4);
  EXPECT_EQ(report["frames"], 5);
  // A run can log an error and still exit with 0, so the log is searched as well.
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

TEST_F(Installed, WithoutItsDataTheBinaryNamesThePlacesItLookedInAndDataFindsItElsewhere) {
  // The data is moved, not deleted, so that the second run can be pointed at the same files. The
  // first run has to name both places it tried, beside the binary and under share.
  std::filesystem::rename(prefix / "share/nightfort", scratch.path() / "moved");
  BinaryRun lost = RunInstalled("--headless --frames 1");
  EXPECT_EQ(lost.exitCode, 3);
  EXPECT_NE(lost.err.find((prefix / "bin/assets").string()), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find((prefix / "share/nightfort").string()), std::string::npos) << lost.err;

  BinaryRun found = RunInstalled("--headless --frames 1 --data '" + (scratch.path() / "moved").string() + "'");
  EXPECT_EQ(found.exitCode, 0) << found.err;
}

TEST_F(Program, TheDebianPackageDependsOnTheRuntimePackagesAndRunsUnpacked) {
  if (!Found("dpkg-deb") || !Found("dpkg-shlibdeps")) GTEST_SKIP() << "needs dpkg-deb and dpkg-shlibdeps (dpkg-dev)";
  const std::filesystem::path packages = scratch.path() / "packages";
  BinaryRun made = RunBinary(NIGHTFORT_CPACK, "-G DEB --config '" NIGHTFORT_BUILD_DIR "/CPackConfig.cmake' -B '" +
                                                  packages.string() + "'",
                             scratch);
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  std::filesystem::path deb;
  // The package's full file name is not fixed here, so it is found by its extension.
  for (const auto& entry : std::filesystem::directory_iterator(packages)) {
    if (entry.path().extension() == ".deb") deb = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << made.out;
  EXPECT_TRUE(deb.filename().string().starts_with("nightfort_")) << deb;

  BinaryRun depends = RunBinary("dpkg-deb", "-f '" + deb.string() + "' Depends", scratch);
  ASSERT_EQ(depends.exitCode, 0) << depends.err;
  // These are substring matches, so "libbullet" also accepts a package name with a version behind
  // it. The fonts package holds no library, so linking alone cannot bring it in and the packaging
  // has to name it.
  for (const char* package : {"libsdl2-2.0-0", "libepoxy0", "libbullet", "libsqlite3-0", "libstb0",
                              "fonts-dejavu-core", "libgl1"}) {
    EXPECT_NE(depends.out.find(package), std::string::npos) << package << " in " << depends.out;
  }

  const std::filesystem::path root = scratch.path() / "root";
  // The -x option only extracts the files: nothing is installed on the system and no package
  // scripts run.
  BinaryRun unpacked = RunBinary("dpkg-deb", "-x '" + deb.string() + "' '" + root.string() + "'", scratch);
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "usr/share/nightfort/build.json"));
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "usr/share/applications" / (std::string(kAppId) + ".desktop")));
  std::filesystem::create_directories(scratch.path() / "elsewhere");
  // The unpacked tree sits under the scratch folder, so the binary has to find its data relative
  // to itself and not at a fixed /usr/share.
  BinaryRun run = RunBinary((root / "usr/bin/nightfort").string(), "--headless --frames 5 --report json " + profileOption(),
                            scratch, scratch.path() / "elsewhere");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["frames"], 5);
}

}  // namespace
}  // namespace nf::testing
