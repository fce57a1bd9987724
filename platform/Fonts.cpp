/*
 * Opens the system font at a wanted line height and measures text with it. TextMeter keeps one
 * open font per whole pixel height, so repeated measurements at a size reuse the same font.
 */
#include "platform/Fonts.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
}  // namespace

TTF_Font* openFontWithLineHeight(int pixelHeight) {
  TTF_Font* opened = nullptr;
  for (const char* path : kFontPaths)
    if ((opened = TTF_OpenFont(path, pixelHeight))) break;
  if (!opened) return nullptr;
  const int lineHeight = TTF_FontHeight(opened);
  if (lineHeight > 0 && lineHeight != pixelHeight)
    TTF_SetFontSize(opened, std::max(1, int(std::lround(float(pixelHeight) * float(pixelHeight) / float(lineHeight)))));
  return opened;
}

TextMeter::TextMeter() : ready_(TTF_Init() == 0) {}  // refcounted by SDL_ttf

TextMeter::~TextMeter() {
  // Fonts must be closed before TTF_Quit.
  for (auto& [px, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ready_) TTF_Quit();
}

float TextMeter::width(const std::string& text, float pixelHeight) {
  if (!ready_) return -1;
  const int px = std::max(1, int(std::lround(pixelHeight)));
  auto it = fonts_.find(px);
  // A failed open is stored as null too, so it isn't tried again.
  if (it == fonts_.end()) it = fonts_.emplace(px, openFontWithLineHeight(px)).first;
  int w = 0, h = 0;
  if (!it->second || TTF_SizeUTF8(it->second, text.c_str(), &w, &h) != 0) return -1;
  return float(w);
}

}  // namespace engine
