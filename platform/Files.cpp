/*
 * Small file helpers that report failure through their results. Each works alone, so a caller that
 * may meet a FIFO must ask nonRegularKind before it opens the path.
 */
#include "platform/Files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

std::string nonRegularKind(const std::string& path) {
  struct stat st {};
  // A path that can't be examined, for lack of rights for instance, gives the same empty answer as
  // a regular file.
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a special file";
}

std::string writeWholeFile(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return std::strerror(errno);
  // fwrite may only fill the buffer, so the flush is what can show a full disk; errno is kept
  // right after, before fclose can change it.
  const bool written = std::fwrite(data, 1, size, f) == size && std::fflush(f) == 0;
  int error = written ? 0 : errno;
  const bool closed = std::fclose(f) == 0;
  if (!closed && error == 0) error = errno;
  if (written && closed) return "";
  std::remove(path.c_str());
  return error ? std::strerror(error) : "the file could not be written completely";
}

SmallFile readSmallFile(const std::string& path, std::uintmax_t maxBytes) {
  SmallFile file;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    file.problem = "cannot read it (" + ec.message() + ")";
  } else if (size > maxBytes) {
    file.tooLarge = true;
  } else {
    std::ifstream in(path, std::ios::binary);
    file.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) file.problem = "cannot read it";
  }
  return file;
}

}  // namespace engine
