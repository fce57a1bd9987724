#pragma once
#include <memory>
#include <string>

namespace engine {

// The phone's on-screen keyboard, as the game sees it. On desktop it is an
// overlay over SDL text input; headless, scripts type into it.
enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

struct KeyboardOptions {
  int type = 0;  // default keyboard
  bool autocorrection = false;
  bool multiline = false;
  bool secure = false;
  bool alert = false;
  std::string placeholder;
  int characterLimit = 0;  // 0: none
};

class KeyboardSession {
 public:
  KeyboardStatus status() const { return status_; }
  const std::string& text() const { return text_; }
  const KeyboardOptions& options() const { return options_; }
  void close() { open_ = false; }
  bool isOpen() const { return open_; }

  // Fed by the platform side.
  void type(const std::string& utf8);
  void backspace();
  // The whole text at once, as a platform's own text field holds it.
  void replaceText(const std::string& utf8);
  void finish(KeyboardStatus s) { status_ = s; }

 private:
  friend class ScreenKeyboard;
  std::string text_;
  KeyboardOptions options_;
  KeyboardStatus status_ = KeyboardStatus::Visible;
  bool open_ = true;
};
using KeyboardHandle = std::shared_ptr<KeyboardSession>;

class ScreenKeyboard {
 public:
  KeyboardHandle open(const std::string& text, const KeyboardOptions& options);
  // The session being typed into, if one is open, visible and not covered.
  KeyboardHandle active() const;
  // The open, visible session, covered or not.
  KeyboardHandle session() const;
  // Something drawn over the keyboard (a pause panel) keeps it but takes
  // its keys: while covered nothing types into it.
  void setCovered(bool covered) { covered_ = covered; }
  bool covered() const { return covered_; }
  // The screen it belonged to went away: an open session loses its focus.
  void dropFocus();

 private:
  KeyboardHandle current_;
  bool covered_ = false;
};

}  // namespace engine
