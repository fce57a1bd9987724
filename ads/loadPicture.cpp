#include "ads/loadPicture.h"

#include "ads/PromoList.h"
#include "platform/Engine.h"

namespace game {

engine::Routine loadPicture::GetTextFromWWW() {
  if (url2.empty()) co_return;  // no list configured: nothing to fetch
  engine::WebRequestPtr request = engine().web().getText(url2, "", "", kListBytes);
  while (!request->done()) co_await engine::wait(0);
  if (request->failed()) co_return;
  textFromWWW = request->text();
  loadedText = true;
  const auto games = readPromoList(textFromWWW, kSimpleGames, false);
  if (!games) co_return;
  urlPic1 = (*games)[0].link;
  imgPic1 = (*games)[0].picture;
  urlPic2 = (*games)[1].link;
  imgPic2 = (*games)[1].picture;
  startRoutine(loadSpriteImageFromUrl(pickSimpleGame(*games, ownLink()) == 0 ? imgPic1 : imgPic2));
}

engine::Routine loadPicture::loadSpriteImageFromUrl(std::string picture) { return showPicture(std::move(picture), ""); }

void loadPicture::onPictureUrlClick() {
  if (loadedImg) open(urlPic1 != ownLink() ? urlPic1 : urlPic2);
}

}  // namespace game
