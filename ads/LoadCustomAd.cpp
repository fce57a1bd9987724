/*
 * Copies a fetched five-game list into the panel's fields, draws one game by weight and starts its
 * picture download. The base class does the fetching and showing, and hands the link back through
 * pictureArriving for a later tap.
 */
#include "ads/LoadCustomAd.h"

#include <array>

#include "ads/PromoList.h"
#include "platform/Engine.h"

namespace game {

namespace {
// Where each game of the list lands, game 1 first.
struct GameFields {
  std::string LoadCustomAd::*link;
  std::string LoadCustomAd::*picture;
  int LoadCustomAd::*weight;
};
// Pointers to members let useList fill fifteen separate fields in one loop.
constexpr std::array<GameFields, kWeightedGames> kFields{{
    {&LoadCustomAd::urlPic1, &LoadCustomAd::imgPic1, &LoadCustomAd::img1Num},
    {&LoadCustomAd::urlPic2, &LoadCustomAd::imgPic2, &LoadCustomAd::img2Num},
    {&LoadCustomAd::urlPic3, &LoadCustomAd::imgPic3, &LoadCustomAd::img3Num},
    {&LoadCustomAd::urlPic4, &LoadCustomAd::imgPic4, &LoadCustomAd::img4Num},
    {&LoadCustomAd::urlPic5, &LoadCustomAd::imgPic5, &LoadCustomAd::img5Num},
}};
}  // namespace

engine::Routine LoadCustomAd::GetTextFromWWW() { return fetchList("User-Agent", kUserAgent, kWeightedGames, true); }

void LoadCustomAd::useList(const std::vector<PromoGame>& games) {
  for (size_t i = 0; i < kFields.size(); ++i) {
    this->*kFields[i].link = games[i].link;
    this->*kFields[i].picture = games[i].picture;
    this->*kFields[i].weight = games[i].weight;
  }
  // With five weights of 20 a draw of 45 passes totals 20 and 40 and picks game 3, index 2.
  const auto pick = pickWeightedGame(games, ownLink(), engine().random().range(0, 100));
  if (!pick) return;  // the draw fell beyond the total weight
  const PromoGame& game = games[size_t(*pick)];
  startRoutine(loadSpriteImageFromUrl(game.picture, game.link));
}

engine::Routine LoadCustomAd::loadSpriteImageFromUrl(std::string picture, std::string link) {
  return showPicture(std::move(picture), std::move(link));
}

void LoadCustomAd::onPictureUrlClick() {
  // loadedImg turns true after pictureArriving has run, so pressUrl is set by then.
  if (loadedImg) open(pressUrl);
}

}  // namespace game
