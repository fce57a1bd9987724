#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ads/PromoList.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

// What the two cross-promotion panels share: the parts they reveal, the
// list address, and the picture download that ends in the reveal. The panel
// stays hidden after any failure; nothing is ever reported to the player.
class PromoPanel : public engine::BehaviourBase {
 public:
  static constexpr size_t kListBytes = 64 * 1024;
  static constexpr size_t kPictureBytes = 2 * 1024 * 1024;
  static constexpr int kPictureSide = 2048;
  // Wall-clock seconds a picture may take to decode, off the frame loop; past them the panel stays hidden.
  static constexpr double kDecodeSeconds = 3;

  engine::ObjectRef imageToDisplay;  // the tap target; its image receives the picture
  bool loadedImg = false;            // a picture is on show; taps act only then
  engine::ObjectRef text, text2;     // captions, revealed with the picture
  engine::ObjectRef adLabel;         // marks the panel as an advertisement
  engine::ObjectRef okvir;           // the frame (okvir) around the picture
  engine::ObjectRef bg;              // the panel's background
  std::string textFromWWW;           // the whole list as fetched
  std::string url2;                  // scene: the Android list address; the iOS one on iOS
  bool loadedText = false;
  std::string iosUrl;                // scene: the iOS list address

  // When the panel first becomes active: the list is fetched once.
  void awake() override;
  // A tap on the tap target: opens a store page once a picture is on show.
  virtual void onPictureUrlClick() = 0;

 protected:
  virtual engine::Routine GetTextFromWWW() = 0;
  // Fetches the list at url2 (with the header, if any) and reads its first
  // `games` games; a list that reads well goes to useList.
  engine::Routine fetchList(std::string headerName, std::string headerValue, int games, bool weighted);
  // Picks the game to show and starts its picture.
  virtual void useList(const std::vector<PromoGame>& games) = 0;
  // Downloads the picture, and when it is an image of at most kPictureSide
  // a side that decodes within kDecodeSeconds, shows it and reveals the panel.
  engine::Routine showPicture(std::string address, std::string link);
  // Called just before the reveal with the link of the game shown.
  virtual void pictureArriving(const std::string& link) = 0;
  // This game's own store page (the world manager's globalGame).
  const std::string& ownLink() const;
  void open(const std::string& link);

 private:
  void reveal();
};

}  // namespace game
