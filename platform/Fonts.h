#pragma once
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The game's one typeface (DejaVu Sans Bold, from the system), opened so
// that its line height is `pixelHeight`. Null when no font file opens.
// SDL_ttf must be initialised.
TTF_Font* openFontWithLineHeight(int pixelHeight);

// Measures text as the renderer draws it, without drawing (a layout check
// needs no display). Starts SDL_ttf for as long as it lives.
class TextMeter {
 public:
  TextMeter();
  ~TextMeter();
  TextMeter(const TextMeter&) = delete;
  TextMeter& operator=(const TextMeter&) = delete;

  // Width in pixels of one line drawn `pixelHeight` high; negative when
  // no font can be opened.
  float width(const std::string& text, float pixelHeight);

 private:
  std::map<int, TTF_Font*> fonts_;
  bool ready_ = false;
};

}  // namespace engine
