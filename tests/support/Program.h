#pragma once
// Runs the built game program as a player's tools do: arguments in, exit
// status, standard output and standard error out.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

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

// Starts the game with `args` and leaves it running, its standard error
// thrown away: its process id, or -1 if it did not start.
inline pid_t startInBackground(const std::vector<std::string>& args) {
  std::vector<std::string> all{LUCKY_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, all[0].c_str(), &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  return spawned == 0 ? pid : -1;
}

// A game started on `store` is up once the file appears (five seconds at
// most), and a little later it has played its first frames.
inline void waitUntilPlaying(const std::string& store) {
  for (int i = 0; i < 500 && !std::filesystem::exists(store); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

}  // namespace testsupport
