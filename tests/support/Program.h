#pragma once
// Runs the built game program as a player's tools do: arguments in, exit
// status, standard output and standard error out.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace testsupport {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

class Program {
 public:
  // A file in this run's own directory, written with `text`.
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_.file(name), std::ios::binary) << text;
    return dir_.file(name);
  }
  std::string path(const std::string& name) const { return dir_.file(name); }

  ProgramRun run(const std::vector<std::string>& args) const {
    std::string cmd = quoted(LUCKY_BINARY);
    for (const auto& a : args) cmd.append(" ").append(quoted(a));
    cmd.append(" </dev/null >").append(quoted(path("out.txt"))).append(" 2>").append(quoted(path("err.txt")));
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read(path("out.txt")), read(path("err.txt"))};
  }

 private:
  static std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempDir dir_;
};

}  // namespace testsupport
