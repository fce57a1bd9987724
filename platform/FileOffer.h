#pragma once
#include <string>

namespace engine {

// Hands a text file to the player where the platform can: in the browser
// page it downloads as `fileName`, and the page's address takes `query` (so
// the address itself can be shared). False where there is no page (the
// desktop writes files to a path of the player's choosing instead).
bool offerFile(const std::string& fileName, const std::string& text, const std::string& query);

}  // namespace engine
