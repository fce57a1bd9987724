#pragma once
#include <string>

#include "ads/PromoPanel.h"

namespace game {

// The simple cross-promotion panel: its list names two games; it shows the
// first unless that is this game itself, then the second. A tap opens the
// shown game's store page.
class loadPicture : public engine::Copyable<loadPicture, PromoPanel> {
 public:
  std::string urlPic1, imgPic1, urlPic2, imgPic2;
  std::string picUrlReserve;  // scene; nothing uses it

  engine::Routine loadSpriteImageFromUrl(std::string picture);
  void onPictureUrlClick() override;

 protected:
  engine::Routine GetTextFromWWW() override;
  void useList(const std::vector<PromoGame>& games) override;
  void pictureArriving(const std::string&) override {}
};

}  // namespace game
