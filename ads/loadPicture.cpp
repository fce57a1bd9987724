/*
 * Reads an unweighted two-game list, requested without a header, and starts the chosen game's
 * picture.
 */
#include "ads/loadPicture.h"

#include "ads/PromoList.h"
#include "platform/Engine.h"

namespace game {

engine::Routine loadPicture::GetTextFromWWW() { return fetchList("", "", kSimpleGames, false); }

void loadPicture::useList(const std::vector<PromoGame>& games) {
  urlPic1 = games[0].link;
  imgPic1 = games[0].picture;
  urlPic2 = games[1].link;
  imgPic2 = games[1].picture;
  startRoutine(loadSpriteImageFromUrl(pickSimpleGame(games, ownLink()) == 0 ? imgPic1 : imgPic2));
}

engine::Routine loadPicture::loadSpriteImageFromUrl(std::string picture) { return showPicture(std::move(picture), ""); }

void loadPicture::onPictureUrlClick() {
  // Repeats pickSimpleGame's choice from the stored links, because showPicture was given an empty
  // link and pictureArriving keeps nothing.
  if (loadedImg) open(urlPic1 != ownLink() ? urlPic1 : urlPic2);
}

}  // namespace game
