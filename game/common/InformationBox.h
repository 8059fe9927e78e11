#pragma once
// The single sink for data-error messages. Nothing is shown to the player;
// the text goes to the engine log under "data", where the content tool and
// content authors see it.
#include <string>

class InformationBox {
 public:
  static void Show(const std::string& text);
};
