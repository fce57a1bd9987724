/*
 * Offers text as a download in the browser build, where a small JavaScript function does the work,
 * and returns false in every other build.
 */
#include "platform/FileOffer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// The temporary URL is released ten seconds later, not at once, so the download can start;
// replaceState changes the address without a page load.
EM_JS(void, luckyOfferFile, (const char* name, const char* text, const char* query), {
  const blob = new Blob([UTF8ToString(text)], {type: "application/json"});
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  history.replaceState(null, "", location.pathname + "?" + UTF8ToString(query));
});

}  // namespace

namespace engine {

bool offerFile(const std::string& fileName, const std::string& text, const std::string& query) {
  luckyOfferFile(fileName.c_str(), text.c_str(), query.c_str());
  return true;
}

}  // namespace engine

#else

namespace engine {

bool offerFile(const std::string&, const std::string&, const std::string&) { return false; }

}  // namespace engine

#endif
