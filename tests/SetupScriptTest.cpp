// The first-run package install of scripts/play and scripts/test, run against
// stand-ins for id, sudo, apt-get and dpkg-query, so nothing is installed: one
// line on stderr, apt's own output only when it fails, and without root the
// one command to run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

enum class Sudo { Absent, NoPassword, NeedsPassword };

struct SetupCase {
  const char* name;
  int uid;
  Sudo sudo;
  const char* missing;  // what dpkg-query reports as not installed
  int expectedStatus;
  const char* expectedCalls;  // the stand-ins' log, one call a line
  const char* expectedInErr;
  const char* groups = "player";  // what `id -nG` says
  bool aptFails = false;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

// A stand-in sudo drops the environment as the real one does, so only what
// goes through `env` on its command line reaches apt-get.
const char* sudoScript(Sudo sudo) {
  switch (sudo) {
    case Sudo::NoPassword:
      // A call starting with -n succeeds without being logged. Any other call is logged and run
      // with just PATH and LOG, so DEBIAN_FRONTEND reaches apt-get only when the command line sets
      // it through env.
      return "[ \"$1\" = -n ] && exit 0\necho \"sudo $*\" >>\"$LOG\"\nexec env -i PATH=\"$PATH\" LOG=\"$LOG\" \"$@\"\n";
    case Sudo::NeedsPassword:
      // Each call fails, the -n one included, as sudo does when it needs a password and cannot ask
      // for one.
      return "echo 'sudo: a password is required' >&2\nexit 1\n";
    case Sudo::Absent:
      break;
  }
  // Null tells makeStandIns to write no sudo script, so the command is simply not found on PATH.
  return nullptr;
}

const SetupCase kCases[] = {
    {"RootInstallsWithoutQuestions", 0, Sudo::Absent, "libsdl2-dev lintian", 0,
     "apt-get noninteractive update -qq\n"
     "apt-get noninteractive install -y -qq libsdl2-dev lintian\n",
     "luckystick: installing 2 packages…"},
    {"SudoKeepsTheFrontEndQuiet", 1000, Sudo::NoPassword, "lintian", 0,
     "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq\n"
     "apt-get noninteractive update -qq\n"
     "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq lintian\n"
     "apt-get noninteractive install -y -qq lintian\n",
     "luckystick: installing 1 package…"},
    {"NoSudoNamesTheCommandToRun", 1000, Sudo::Absent, "libsdl2-dev lintian", 1, "",
     "su -c 'apt-get install libsdl2-dev lintian'"},
    {"SudoWantingAPasswordWithoutTerminalNamesTheCommand", 1000, Sudo::NeedsPassword, "fonts-dejavu-core", 1, "",
     "su -c 'apt-get install fonts-dejavu-core'"},
    // Where root is locked, as a Debian install with a first user in the sudo group has it.
    {"SudoGroupWithoutTerminalIsToldToUseSudo", 1000, Sudo::NeedsPassword, "fonts-dejavu-core", 1, "",
     "sudo apt-get install fonts-dejavu-core", "player sudo"},
    {"SudoGroupWithoutSudoInstalledIsToldSu", 1000, Sudo::Absent, "lintian", 1, "", "su -c 'apt-get install lintian'",
     "player sudo"},
    {"AFailedInstallShowsAptsOutput", 0, Sudo::Absent, "lintian", 1,
     "apt-get noninteractive update -qq\n"
     "apt-get noninteractive install -y -qq lintian\n",
     "apt says: install -y -qq lintian", "root", true},
    {"NothingMissingStaysQuiet", 1000, Sudo::Absent, "", 0, "", ""},
};

class SetupScript : public ::testing::TestWithParam<SetupCase> {
 protected:
  void writeScript(const std::string& name, const std::string& body) {
    std::string path = dir_.file("bin/" + name);
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before it is made executable. The bin directory must already exist.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
  }

  // PATH holds only the stand-ins and the two real tools deps.sh needs.
  void makeStandIns(const SetupCase& c) {
    fs::create_directories(dir_.file("bin"));
    for (const char* tool : {"grep", "env", "mktemp", "cat", "rm"})
      fs::create_symlink(std::string("/usr/bin/") + tool, dir_.file("bin/") + tool);
    writeScript("id", std::string("if [ \"$1\" = -nG ]; then echo '") + c.groups + "'; exit 0; fi\necho " +
                          std::to_string(c.uid) + "\n");
    std::ofstream(dir_.file("missing")) << c.missing;
    writeScript("dpkg-query", "for pkg; do :; done\nread -r missing <\"" + dir_.file("missing") +
                                  "\"\nfor gone in $missing; do [ \"$gone\" = \"$pkg\" ] && exit 1; done\n"
                                  "printf 'install ok installed'\n");
    writeScript("apt-get", std::string("echo \"apt-get ${DEBIAN_FRONTEND:-interactive} $*\" >>\"$LOG\"\n") +
                               "echo \"apt says: $*\"\n" + (c.aptFails ? "[ \"$1\" != install ] || exit 100\n" : ""));
    if (const char* sudo = sudoScript(c.sudo)) writeScript("sudo", sudo);
  }

  int runInstall() {
    // env -i keeps the developer's own environment out, and bash needs its full path because PATH
    // holds only the test's bin directory. Input comes from /dev/null, so there is no terminal to
    // ask for a password on.
    std::string cmd = "env -i PATH='" + dir_.file("bin") + "' LOG='" + dir_.file("log") +
                      "' /bin/bash -c 'set -euo pipefail; source \"" LUCKY_SOURCE_DIR
                      "/scripts/deps.sh\"; lucky_install_deps lintian' </dev/null >'" +
                      dir_.file("out") + "' 2>'" + dir_.file("err") + "'";
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status that has to be unpacked. A shell that did not exit
    // normally gives -1, which matches no expected status.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  std::string read(const std::string& name) const {
    std::ifstream in(dir_.file(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // GoogleTest builds a new fixture for each case, so each one starts with its own directory and
  // an empty log.
  testsupport::TempDir dir_;
};

TEST_P(SetupScript, InstallsOrSaysWhatToRun) {
  const SetupCase& c = GetParam();
  makeStandIns(c);
  int status = runInstall();
  std::string err = read("err");
  EXPECT_EQ(status, c.expectedStatus) << err;
  EXPECT_EQ(read("log"), c.expectedCalls);
  EXPECT_EQ(read("out"), "") << "the game's own output must stay clean";
  if (*c.expectedInErr)
    EXPECT_NE(err.find(c.expectedInErr), std::string::npos) << err;
  else
    EXPECT_EQ(err, "");
  if (!c.aptFails) {
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << "one line, not apt's progress: " << err;
    EXPECT_EQ(err.find("apt says"), std::string::npos) << err;
  }
  EXPECT_EQ(err.find("command not found"), std::string::npos) << err;
}

// The case's name becomes part of the test's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SetupScript, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
