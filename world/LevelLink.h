#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A level file's text packed to travel in a page address (the page's
// `levelData=` option): repeats folded into back-references, then base64url
// without padding, so it needs no escaping.
std::string packLevelText(std::string_view text);
// The text again, or nothing for data that is not a packed text (or that
// would unpack to more than a level file may hold).
std::optional<std::string> unpackLevelText(std::string_view data);

}  // namespace game
