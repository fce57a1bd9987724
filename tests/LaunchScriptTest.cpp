// What scripts/play says before the game starts: no display, no window
// (at once, naming --headless, unless an option is the game's to refuse), and
// a note before the first build only.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// The exit code, or -1 if the shell did not exit normally, with everything written to standard
// error.
struct Shell {
  int status;
  std::string err;
};

class LaunchScript : public ::testing::Test {
 protected:
  // Runs `call` after sourcing scripts/launch.sh, with only `env` set.
  Shell run(const std::string& env, const std::string& call) {
    // env -i drops the caller's environment, so a display on the machine running the tests cannot
    // change the result. The device pattern points into the temporary directory and matches
    // nothing until a test makes such a file. The call sits inside single quotes, so it must not
    // contain any itself.
    const std::string cmd = "env -i PATH=/usr/bin:/bin LUCKY_GRAPHICS_DEVICES='" + dir_.file("card") + "*' " + env +
                            " /bin/bash -c 'set -euo pipefail; source \"" LUCKY_SOURCE_DIR "/scripts/launch.sh\"; " +
                            call + "' </dev/null >/dev/null 2>'" + dir_.file("err") + "'";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(dir_.file("err"));
    std::stringstream s;
    s << in.rdbuf();
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, s.str()};
  }

  testsupport::TempDir dir_;
};

TEST_F(LaunchScript, WithoutADisplayAWindowedStartFailsNamingHeadless) {
  const Shell r = run("", "lucky_check_display --level 3");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  for (const char* fine : {"--headless --level 3", "--help"}) {
    const Shell ok = run("", std::string("lucky_check_display ") + fine);
    EXPECT_EQ(ok.status, 0) << fine;
    EXPECT_EQ(ok.err, "") << fine;
  }
  // An option the game does not know is the game's to answer (usage, exit 2).
  for (const char* unknown : {"--bogus-option", "--level 3 --lvel=4", "-x"}) {
    const Shell deferred = run("", std::string("lucky_check_display ") + unknown);
    EXPECT_EQ(deferred.status, 0) << unknown;
    EXPECT_EQ(deferred.err, "") << unknown;
  }
  EXPECT_EQ(run("", "lucky_check_display --level=3 --dump -").status, 1) << "known options, written either way";
  for (const char* display : {"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"})
    EXPECT_EQ(run(display, "lucky_check_display --level 3").status, 0) << display;
  std::ofstream(dir_.file("card0")) << "";
  EXPECT_EQ(run("", "lucky_check_display").status, 0) << "a graphics device";
}

TEST_F(LaunchScript, OnlyTheFirstBuildSaysItTakesAWhile) {
  const std::string build = dir_.file("build");
  // The build directory exists but is empty: the note depends on the built program, not on the
  // directory.
  std::filesystem::create_directories(build);
  Shell first = run("", "lucky_first_build_note \"" + build + "\"");
  EXPECT_EQ(first.status, 0);
  EXPECT_NE(first.err.find("first time"), std::string::npos) << first.err;
  std::ofstream(build + "/luckystick") << "#!/bin/sh\n";
  // With an executable program in place, the same call must now say nothing.
  std::filesystem::permissions(build + "/luckystick", std::filesystem::perms::owner_all);
  Shell later = run("", "lucky_first_build_note \"" + build + "\"");
  EXPECT_EQ(later.status, 0);
  EXPECT_EQ(later.err, "");
}

}  // namespace
