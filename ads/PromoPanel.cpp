/*
 * Fetches a list of promoted games, then one picture, and turns the panel on only once that
 * picture is decoded. awake starts the subclass's GetTextFromWWW; fetchList passes a list that
 * parses to useList, and showPicture ends in reveal. A failure at any stage just ends the
 * coroutine.
 */
#include "ads/PromoPanel.h"

#include "platform/Engine.h"
#include "platform/MainCamera.h"
#include "platform/PictureDecode.h"
#include "platform/Ui.h"
#include "platform/Web.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

void PromoPanel::awake() {
  // The swap comes before the routine starts, because fetchList reads url2 and gives up when it is
  // empty.
  if (engine().platform() == engine::Platform::IPhone) url2 = iosUrl;
  startRoutine(GetTextFromWWW());
}

const std::string& PromoPanel::ownLink() const {
  static const std::string none;
  const display* d = engine::onMainCamera<display>();
  return d ? d->globalGame : none;
}

void PromoPanel::open(const std::string& link) { engine().links().open(link); }

engine::Routine PromoPanel::fetchList(std::string headerName, std::string headerValue, int games, bool weighted) {
  if (url2.empty()) co_return;  // no list configured: nothing to fetch
  engine::WebRequestPtr request = engine().web().getText(url2, headerName, headerValue, kListBytes);
  while (!request->done()) co_await engine::wait(0);
  if (request->failed()) co_return;
  textFromWWW = request->text();
  loadedText = true;
  if (const auto list = readPromoList(textFromWWW, games, weighted)) useList(*list);
}

engine::Routine PromoPanel::showPicture(std::string address, std::string link) {
  engine::WebRequestPtr request = engine().web().getBytes(address, kPictureBytes);
  while (!request->done()) co_await engine::wait(0);
  if (request->failed()) co_return;
  engine::PictureDecodePtr decode = engine::PictureDecode::start(request->bytes(), kPictureSide, kDecodeSeconds);
  while (!decode->done()) co_await engine::wait(0);
  if (decode->failed()) co_return;
  auto sprite = engine::Sprite::make("promo.picture", decode->width(), decode->height());
  sprite->pixels = decode->takePixels();
  sprite->pivot = {0, 0};
  // The target is looked up after the waits, so no raw pointer is held while the coroutine is
  // suspended.
  GameObject* target = imageToDisplay.get();
  if (auto* image = target ? target->get<engine::Image>() : nullptr) image->sprite = std::move(sprite);
  // The link goes out before reveal sets loadedImg; a tap handler that tests the flag then finds
  // the link already stored.
  pictureArriving(link);
  reveal();
}

void PromoPanel::reveal() {
  auto show = [](const engine::ObjectRef& ref) {
    if (GameObject* o = ref.get()) o->setActive(true);
  };
  for (const engine::ObjectRef* caption : {&text, &text2})
    if (GameObject* o = caption->get())
      if (auto* t = o->get<engine::Text>()) t->enabled = true;
  show(adLabel);
  show(imageToDisplay);
  if (GameObject* o = imageToDisplay.get())
    if (auto* image = o->get<engine::Image>()) image->enabled = true;
  show(okvir);
  loadedImg = true;
  show(bg);
}

}  // namespace game
