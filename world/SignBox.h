#pragma once
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

// The box a sign's text is written in, over the level while a keyboard is
// open: what is typed so far, OK and Cancel. A tap outside the box cancels.
// The pause and end panels cover the keyboard: the box goes away under
// them and comes back when play does.
class SignBox : public engine::Behaviour<SignBox> {
 public:
  engine::ObjectRef box;    // scene: the full-screen cover holding the box
  engine::ObjectRef typed;  // scene: the text that shows what is typed

  void update() override;
  void confirm();
  void cancel();

 private:
  bool underPanel() const;
};

}  // namespace game
