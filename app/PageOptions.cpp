/*
 * Splits the query at '&', then each piece at its first '=', and percent-decodes last, so an
 * encoded separator such as %26 stays inside its value.
 */
#include "app/PageOptions.h"

#include <cctype>
#include <algorithm>

namespace game {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A '%' not followed by two hex digits stays as it is, as browsers leave it.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: in "50%" the '%' is at 2, 4 < 3 fails, and it is
    // copied unchanged.
    const int high = i + 2 < text.size() && text[i] == '%' ? hexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
    if (low >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, an 'A'.
      out += char(high * 16 + low);
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

void addPair(const std::string& pair, std::vector<std::string>& args) {
  const size_t equals = pair.find('=');
  const std::string name = percentDecoded(pair.substr(0, equals));
  args.push_back("--" + name);
  if (equals == std::string::npos) return;
  const std::string value = percentDecoded(pair.substr(equals + 1));
  args.push_back(name == "dump" && value == "console" ? "-" : value);
}

}  // namespace

std::vector<std::string> pageArguments(const std::string& query) {
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= query.size()) {
    const size_t end = std::min(query.find('&', start), query.size());
    // Empty pieces, as in "a&&b" or after a final '&', add no argument.
    if (end > start) addPair(query.substr(start, end - start), args);
    start = end + 1;
  }
  return args;
}

}  // namespace game
