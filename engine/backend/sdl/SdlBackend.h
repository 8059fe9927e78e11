#pragma once
// The desktop backend: an SDL2 window that shows the director's draw list
// scaled to the window (the director's resolution policy decides the
// mapping), TTF text through SDL2_ttf, pictures through SDL2_image, and
// mouse, touch and keyboard input turned into engine events.
#include <memory>
#include <string>

#include "engine/Backend.h"
#include "sdl/FontResolver.h"

namespace engine {

struct SdlBackendOptions {
  std::string title = "Quillmere";
  // Window size in screen coordinates (a phone-like portrait window).
  int windowWidth = 450;
  int windowHeight = 800;
  bool resizable = true;
  bool vsync = false;
  // Losing the window's focus sends the game to the background (the frame
  // loop stops, sounds pause) and regaining it brings it back. Scripted
  // runs turn this off so they always draw.
  bool focusIsForeground = true;
  // An SDL render driver to use ("software", "opengl"); "" = SDL's choice.
  std::string renderDriver;
  FontSettings fonts;
};

class SdlBackend : public Backend {
 public:
  // Null (and the reason in `error`) when SDL or the window cannot start.
  static std::unique_ptr<SdlBackend> create(const SdlBackendOptions& options, std::string* error = nullptr);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Size getFrameSize() const override;
  void present(const DrawList& list) override;
  void pollEvents(EventDispatcher& dispatcher) override;
  Size measureText(const std::string& font, float fontSize, const std::string& text) const override;
  bool shouldQuit() const override;
  const char* name() const override { return "sdl"; }

  // The next presented frame is also written to `path` as a PNG.
  void requestScreenshot(const std::string& path);
  // Whether the last requested screenshot was written.
  bool screenshotWritten() const;
  void requestQuit();
  // Resizes the window, as a user dragging its border would.
  void setWindowSize(int width, int height);
  // Pictures that failed to load so far (each drawn as a placeholder).
  size_t missingTextureCount() const;
  // True when stencils clip to their exact shapes; false when the renderer
  // can only approximate them by their bounding box.
  bool drawsExactStencils() const;
  // The SDL renderer's name ("opengl", "software", ...).
  std::string rendererName() const;

 private:
  SdlBackend();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
