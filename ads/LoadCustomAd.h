#pragma once
#include <string>

#include "ads/PromoPanel.h"

namespace game {

// The weighted cross-promotion panel: its list names five games with a
// picture, a store link and a weight each; one is drawn by weight, this
// game itself skipped, and its picture shown. A tap opens its store page.
class LoadCustomAd : public engine::Copyable<LoadCustomAd, PromoPanel> {
 public:
  // Sent on the list request only.
  static constexpr const char* kUserAgent =
      "Mozilla / 5.0(Windows NT 10.0; WOW64) AppleWebKit / 537.36(KHTML, like Gecko) Chrome / 55.0.2883.87 "
      "Safari / 537.36";

  std::string urlPic1, imgPic1, urlPic2, imgPic2, urlPic3, imgPic3, urlPic4, imgPic4, urlPic5, imgPic5;
  int img1Num = 0, img2Num = 0, img3Num = 0, img4Num = 0, img5Num = 0;  // weights, in percent
  std::string pressUrl;  // opened by a tap; set when the picture is shown

  engine::Routine loadSpriteImageFromUrl(std::string picture, std::string link);
  void onPictureUrlClick() override;

 protected:
  engine::Routine GetTextFromWWW() override;
  void useList(const std::vector<PromoGame>& games) override;
  void pictureArriving(const std::string& link) override { pressUrl = link; }
};

}  // namespace game
