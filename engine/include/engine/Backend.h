#pragma once
// What the director needs from a platform: a frame to draw into, input, and
// text measurement. The headless backend and the SDL backend implement it.
#include <string>

#include "engine/DrawList.h"
#include "engine/Types.h"

namespace engine {

class EventDispatcher;

class Backend {
 public:
  virtual ~Backend() = default;

  // Size of the drawable frame in pixels.
  virtual Size getFrameSize() const = 0;
  // Shows one finished frame.
  virtual void present(const DrawList& list) = 0;
  // Feeds pending input to the dispatcher. Window positions are turned into
  // design coordinates with Director::frameToDesign; the back key (Escape on
  // desktops) goes through EventDispatcher::injectBackKey. Background /
  // foreground changes call Director::applicationDidEnterBackground /
  // applicationWillEnterForeground.
  virtual void pollEvents(EventDispatcher& dispatcher) { (void)dispatcher; }
  // Size of a text run in design units (one line per '\n'). The default
  // estimates: 0.55 em per narrow character, 1 em per wide (CJK)
  // character, 1.2 em per line.
  virtual Size measureText(const std::string& font, float fontSize, const std::string& text) const;
  // True once the user asked to close the window.
  virtual bool shouldQuit() const { return false; }
  virtual const char* name() const = 0;
};

// The default text estimate, usable by any backend.
Size estimateTextSize(float fontSize, const std::string& text);

}  // namespace engine
