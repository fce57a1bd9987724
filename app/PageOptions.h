#pragma once
#include <string>
#include <vector>

namespace game {

// The browser build's command line, read from its page address: each
// "name=value" of the query becomes "--name value" and a bare "name" becomes
// "--name", in order, percent-decoded ('+' is a space), so
// "level=7&headless&dump=console" gives --level 7 --headless --dump -.
// "dump=console" is the page's standard output (the browser console);
// everything else is checked by the ordinary command-line parser.
std::vector<std::string> pageArguments(const std::string& query);

}  // namespace game
