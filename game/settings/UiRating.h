#pragma once
// The store-rating prompt. It opens by itself at fixed levels of progress,
// when the General setting "ShowRating" is on: once at level 9 when the slot
// machine closes, and on entering the world map at levels 21, 41 and 61
// after the player closed it, or 40 and 80 after they went to rate. The
// levels it was shown at are kept in the key-value store as comma-joined
// lists and compared as whole ids.
#include <string>

#include "settings/UiSettingsPopup.h"

class UiRating : public UiSettingsPopup {
 public:
  UiRating();
  ~UiRating() override;

  static UiRating* Open();
  // Each returns whether the prompt was shown.
  static bool CheckShowOnWorldMap();
  static bool CheckShowOnSlotMachine();
  // Whether the comma-separated list holds the id as a whole entry.
  static bool ListHasId(const std::string& list, const std::string& id);

  void Init() override;
  // Opens the store page, remembers "ok".
  void OnClickOK();
  // "ClosePage", pop-down, remembers "close".
  void OnClickCancel();
  // Closes as every popup does, remembers "close".
  void OnClickClose() override;

 private:
  static void Remember(const std::string& answer);
};
