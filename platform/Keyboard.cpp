/*
 * Edits a session's UTF-8 text by whole characters and keeps one session current. The caller
 * shares that session, whose status and open flag decide whether it still counts; being covered
 * only hides it from active().
 */
#include "platform/Keyboard.h"

namespace engine {

namespace {
size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void KeyboardSession::type(const std::string& utf8) {
  if (status_ != KeyboardStatus::Visible) return;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
    // counts as one, so the loop always advances.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::string ch = utf8.substr(i, len);
    i += len;
    if (!options_.multiline && (ch == "\n" || ch == "\r")) continue;
    if (options_.characterLimit > 0 && int(utf8Length(text_)) >= options_.characterLimit) break;
    text_ += ch;
  }
}

void KeyboardSession::backspace() {
  if (text_.empty()) return;
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
}

void KeyboardSession::replaceText(const std::string& utf8) {
  if (status_ != KeyboardStatus::Visible) return;
  // Emptied first so the character limit applies to the new text alone.
  text_.clear();
  type(utf8);
}

KeyboardHandle ScreenKeyboard::open(const std::string& text, const KeyboardOptions& options) {
  auto s = std::make_shared<KeyboardSession>();
  s->options_ = options;
  // Needs options_ set, as the newline and length rules apply to the opening text too.
  s->type(text);
  // Only one keyboard is on screen; a new one takes focus from the old.
  if (current_ && current_->isOpen() && current_->status() == KeyboardStatus::Visible)
    current_->finish(KeyboardStatus::LostFocus);
  current_ = s;
  covered_ = false;
  return s;
}

KeyboardHandle ScreenKeyboard::session() const {
  if (current_ && current_->isOpen() && current_->status() == KeyboardStatus::Visible) return current_;
  return nullptr;
}

KeyboardHandle ScreenKeyboard::active() const { return covered_ ? nullptr : session(); }

void ScreenKeyboard::dropFocus() {
  // Uses session(), so a covered keyboard loses focus as well.
  if (KeyboardHandle s = session()) s->finish(KeyboardStatus::LostFocus);
  covered_ = false;
}

}  // namespace engine
