/*
 * Opens the window and its renderer, draws the engine's command lists and feeds mouse, touch and
 * key input back. present runs one frame: it clears, walks the commands through Impl's quad, text,
 * shapes, pushClip and popClip, takes a requested screenshot, shows the result and drops text
 * pictures and fonts that have gone unused. Positions arrive in design coordinates and pass
 * through the Director to become frame pixels just before drawing. Pictures, fonts and rendered
 * texts are cached in Impl together with their failures, so a bad file is not tried again at the
 * next draw.
 */
#include "sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "sdl/QuietStderr.h"

namespace engine {

namespace {

constexpr const char* kLog = "sdl";

// Frames a text picture may go unused before it is dropped.
constexpr unsigned kTextKeepFrames = 120;
// Fonts outlive the pictures made from them: at 60 frames a second this is 15 seconds against 2,
// so a new string in a recent size needs no file opened.
constexpr unsigned kFontKeepFrames = 900;

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_BlendMode toSdl(BlendMode m) { return m == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Text pixel sizes are kept to a few steps so a label that scales in an
// animation does not open a font for every frame.
int quantizeFontPixels(float px) {
  // Up to 32 the size is kept to the pixel; above that it goes to the nearest multiple of 4,
  // halves upward: 33 gives 32, 34 gives 36, 37 gives 39 / 4 * 4 = 36. The result stays within 4
  // to 320.
  int p = static_cast<int>(std::lround(px));
  if (p < 4) return 4;
  if (p > 32) p = (p + 2) / 4 * 4;
  return std::min(p, 320);
}

struct TextureEntry {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

struct FontKey {
  std::string path;
  int pixels;
  int outline;
  // The order std::map needs. The outline is part of the key because TTF_SetFontOutline changes
  // the opened font itself, so plain and outlined forms need separate TTF_Font objects.
  bool operator<(const FontKey& o) const { return std::tie(path, pixels, outline) < std::tie(o.path, o.pixels, o.outline); }
};

struct FontEntry {
  TTF_Font* font = nullptr;
  unsigned lastUsed = 0;
};

// One laid-out text run: a white fill picture and, with an outline, a
// white outline picture of the same size, both tinted when drawn.
struct TextPicture {
  SDL_Texture* fill = nullptr;
  SDL_Texture* outline = nullptr;
  int width = 0, height = 0;  // pixels, outline margin included
  int margin = 0;             // outline width in pixels
  int textWidth = 0, textHeight = 0;
  unsigned lastUsed = 0;
};

// Has to run while the renderer still exists. The pointers are cleared, so a second call does
// nothing.
void freeText(TextPicture& t) {
  if (t.fill) SDL_DestroyTexture(t.fill);
  if (t.outline) SDL_DestroyTexture(t.outline);
  t.fill = t.outline = nullptr;
}

// Gives at least one line: an empty text yields one empty line, and a text ending in a line feed
// yields a final empty one, which keeps the height of blank lines. A carriage return before the
// line feed is dropped.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Splits a utf-8 line into break units: words with their trailing spaces,
// and single wide characters (CJK text breaks anywhere).
std::vector<std::string> breakUnits(const std::string& line) {
  std::vector<std::string> units;
  std::string cur;
  for (size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    // The lead byte gives the length of the UTF-8 sequence. A byte that cannot lead counts as one,
    // and the min below cuts a truncated sequence at the end of the line, so the loop moves on by
    // at least one byte and stays inside the string.
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    len = std::min(len, line.size() - i);
    std::string ch = line.substr(i, len);
    i += len;
    // Three-byte sequences start at U+0800, so this catches CJK along with other characters above
    // that point. The pending word is closed first to keep the order.
    if (len >= 3) {  // wide character: its own unit
      if (!cur.empty()) units.push_back(cur), cur.clear();
      units.push_back(ch);
    } else if (ch == " ") {
      // The space stays with the word before it: "go to" gives "go " and "to". A second space in a
      // row becomes a unit of its own.
      cur += ch;
      units.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) units.push_back(cur);
  return units;
}

}  // namespace

// Holds the SDL objects, the caches and the clip state. Caches fill on demand; picture textures
// live until the destructor, while rendered texts and fonts age out by frame.
struct SdlBackend::Impl {
  SdlBackendOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* placeholder = nullptr;
  bool quit = false;
  bool ttfReady = false;
  bool imageReady = false;
  bool inBackground = false;
  // Counts calls of present and serves as the clock for the lastUsed fields.
  unsigned frame = 0;

  std::unordered_map<std::string, TextureEntry> textures;
  std::set<std::string> missing;
  // Mutable because the const measureText opens fonts through font and fontFile.
  mutable std::map<FontKey, FontEntry> fonts;
  mutable std::map<std::string, std::string> resolvedFonts;  // (requested + cjk flag) -> file
  std::unordered_map<std::string, TextPicture> texts;

  // Non-empty means a capture is due at the end of the next present.
  std::string screenshotPath;
  bool screenshotOk = false;

  // Mouse state: a held left button is touch 0.
  bool mouseDown = false;

  // Nothing may be drawn (an empty clip region).
  bool clipEmpty = false;
  // The visible area in the window (frame pixels); the bars around it
  // stay black, whatever the scene draws beyond the design area.
  SDL_Rect viewport{0, 0, 0, 0};

  ~Impl() {
    // Tear-down runs from dependents to owners: textures before the renderer, the renderer before
    // its window, fonts before TTF_Quit. Members still null or false because create stopped
    // half-way are skipped, so this also cleans up after a failed start.
    freeLayers();
    for (auto& [path, t] : texts) freeText(t);
    for (auto& [path, t] : textures)
      if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, f] : fonts)
      if (f.font) TTF_CloseFont(f.font);
    if (placeholder) SDL_DestroyTexture(placeholder);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (ttfReady) TTF_Quit();
    if (imageReady) IMG_Quit();
    // Pairs with the SDL_InitSubSystem in create. Impl is built after that call has succeeded, so
    // the counts match.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user shuts SDL down completely (its D-Bus link included).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // --- coordinates -----------------------------------------------------------
  Size outputSize() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
  }

  static SDL_FPoint toFrame(const Vec2& design) {
    Vec2 p = Director::getInstance()->designToFrame(design);
    return SDL_FPoint{p.x, p.y};
  }

  // Window coordinates (mouse) to renderer pixels (high-DPI windows differ).
  Vec2 windowToFrame(float x, float y) const {
    // Starting at 1 and clamping below keep the division from meeting zero. With a window 800 wide
    // and an output of 1600 pixels, x = 100 becomes 100 * 1600 / 800 = 200.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    Size out = outputSize();
    return Vec2(x * out.width / static_cast<float>(std::max(ww, 1)), y * out.height / static_cast<float>(std::max(wh, 1)));
  }

  // --- textures -------------------------------------------------------------
  TextureEntry* texture(const std::string& path) {
    // Loads on first use, then answers from the cache. The returned pointer stays valid while
    // other pictures are added, since unordered_map does not move its elements and nothing is
    // erased from this map before the destructor.
    auto it = textures.find(path);
    if (it != textures.end()) return it->second.texture ? &it->second : nullptr;
    TextureEntry entry;
    SDL_Surface* surface = imageReady ? IMG_Load(path.c_str()) : nullptr;
    if (surface) {
      entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
      entry.width = surface->w;
      entry.height = surface->h;
      SDL_FreeSurface(surface);
    }
    if (!entry.texture) {
      logError(kLog, "cannot load picture " + path + ": " + SDL_GetError() + " (drawn as a placeholder)");
      missing.insert(path);
    }
    // Stored even when loading failed: the null entry stops further attempts and log lines for
    // this path, and quad draws the placeholder.
    auto& slot = textures[path] = entry;
    return slot.texture ? &slot : nullptr;
  }

  void makePlaceholder() {
    // A magenta and dark-grey checker: impossible to mistake for real art.
    constexpr int n = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    auto* px = static_cast<uint32_t*>(s->pixels);
    uint32_t a = SDL_MapRGBA(s->format, 255, 0, 200, 255), b = SDL_MapRGBA(s->format, 40, 40, 40, 255);
    // Halving x and y gives squares of 2 x 2 pixels: (0, 0) sums to 0 and is grey, (2, 0) sums to
    // 1 and is magenta. The pitch is in bytes, hence the division by 4 for 32-bit pixels.
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) px[y * (s->pitch / 4) + x] = ((x / 2 + y / 2) % 2) ? a : b;
    placeholder = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (placeholder) SDL_SetTextureScaleMode(placeholder, SDL_ScaleModeNearest);
  }

  // --- drawing --------------------------------------------------------------
  void geometry(SDL_Texture* tex, const SDL_Vertex* v, int n, const int* idx, int ni, BlendMode blend) {
    // An empty clip is handled here by drawing nothing, because applyClip leaves the renderer's
    // previous clip rectangle in place in that case.
    if (clipEmpty || n == 0) return;
    // Textured triangles take the texture's blend mode, untextured ones the renderer's, so both
    // are set. Textures are shared between draws and drawMask leaves other modes on them, which is
    // why the mode is set again per call.
    if (tex) SDL_SetTextureBlendMode(tex, toSdl(blend));
    SDL_SetRenderDrawBlendMode(renderer, toSdl(blend));
    SDL_RenderGeometry(renderer, tex, v, n, idx, ni);
  }

  // Turns the four corners into two triangles sharing the diagonal from corner 0 to corner 2, then
  // takes one of three paths: plain colour, the placeholder for a failed picture, or the textured
  // case with region, flips and rotation.
  void quad(const QuadCommand& q) {
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i].position = toFrame(q.corners[i]);
      v[i].color = toSdl(q.color);
      v[i].tex_coord = SDL_FPoint{0, 0};
    }
    if (q.texture.empty()) {
      geometry(nullptr, v, 4, kIdx, 6, q.blend);
      return;
    }
    TextureEntry* t = texture(q.texture);
    if (!t) {
      SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      for (int i = 0; i < 4; ++i) {
        v[i].tex_coord = uv[i];
        // White keeps the checker's own colours; the alpha still follows the command, so fades
        // apply to the placeholder too.
        v[i].color = SDL_Color{255, 255, 255, q.color.a};
      }
      geometry(placeholder, v, 4, kIdx, 6, BlendMode::Normal);
      return;
    }
    float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
    Rect r = q.sourceRect;
    // An empty source rectangle stands for the whole picture.
    if (r.size.width <= 0.f || r.size.height <= 0.f) r = Rect(0, 0, tw, th);
    // In the texture a rotated frame occupies height x width.
    float rw = q.rotated ? r.size.height : r.size.width;
    float rh = q.rotated ? r.size.width : r.size.height;
    // Texture coordinates run from 0 to 1: a region at x = 64, 32 wide, in a sheet of 256 gives u0
    // = 0.25 and u1 = 96 / 256 = 0.375.
    float u0 = r.origin.x / tw, u1 = (r.origin.x + rw) / tw;
    float v0 = r.origin.y / th, v1 = (r.origin.y + rh) / th;
    // Filtering near a region's edge would blend in the texels of its
    // neighbours in the sheet (a seam of the next tile's colour): sample
    // from half a texel inside the region.
    if (q.smooth && (rw < tw || rh < th)) {
      // A region from 64 to 96 in a sheet of 256 is then sampled from 64.5 / 256 to 95.5 / 256. A
      // side of one texel or less is left alone, as the inset would make it vanish or turn it
      // round.
      if (rw > 1.f) u0 += 0.5f / tw, u1 -= 0.5f / tw;
      if (rh > 1.f) v0 += 0.5f / th, v1 -= 0.5f / th;
    }
    // Corners: bottom-left, bottom-right, top-right, top-left of the picture.
    SDL_FPoint uv[4];
    if (!q.rotated) {
      // A flip exchanges texture coordinates and not corners, so the quad keeps its place.
      float l = q.flipX ? u1 : u0, rr = q.flipX ? u0 : u1;
      float top = q.flipY ? v1 : v0, bottom = q.flipY ? v0 : v1;
      uv[0] = {l, bottom};
      uv[1] = {rr, bottom};
      uv[2] = {rr, top};
      uv[3] = {l, top};
    } else {
      // Stored turned a quarter clockwise: the picture's top-left sits at
      // the region's top-right, its bottom-left at the region's top-left.
      uv[0] = {u0, v0};
      uv[1] = {u0, v1};
      uv[2] = {u1, v1};
      uv[3] = {u1, v0};
      // The swaps go by corner order, so flipX exchanges left and right of the upright picture
      // even though the region is stored on its side.
      if (q.flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
      if (q.flipY) std::swap(uv[0], uv[3]), std::swap(uv[1], uv[2]);
    }
    for (int i = 0; i < 4; ++i) v[i].tex_coord = uv[i];
    // Neighbouring tiles share their edges' design coordinates, so rounding
    // both to the same pixel leaves neither a gap nor an overlap between them.
    if (q.pixelSnap)
      for (auto& vertex : v) vertex.position = SDL_FPoint{std::round(vertex.position.x), std::round(vertex.position.y)};
    SDL_SetTextureScaleMode(t->texture, q.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    geometry(t->texture, v, 4, kIdx, 6, q.blend);
  }

  // Turns triangles, lines and points into one list of plain triangles, coloured per vertex and
  // sent in a single call. Line widths and point sizes are multiplied by the frame scale to become
  // pixels.
  void shapes(const GeometryCommand& g) {
    float scale = Director::getInstance()->getFrameScale();
    std::vector<SDL_Vertex> out;
    auto vert = [](SDL_FPoint p, const Color4B& c) { return SDL_Vertex{p, toSdl(c), SDL_FPoint{0, 0}}; };
    switch (g.kind) {
      case GeometryCommand::Kind::Triangles:
        // One or two vertices left over at the end are ignored.
        for (size_t i = 0; i + 2 < g.vertices.size(); i += 3)
          for (size_t k = 0; k < 3; ++k) out.push_back(vert(toFrame(g.vertices[i + k].position), g.vertices[i + k].color));
        break;
      case GeometryCommand::Kind::Lines: {
        // Half the width in pixels, at least 0.5 so that a thin line stays one pixel wide: width 2
        // at scale 1.5 gives 1.5, width 0.1 gives 0.5.
        float half = std::max(0.5f, g.lineWidth * scale * 0.5f);
        for (size_t i = 0; i + 1 < g.vertices.size(); i += 2) {
          SDL_FPoint a = toFrame(g.vertices[i].position), b = toFrame(g.vertices[i + 1].position);
          float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
          // A line without length has no direction, and the division below needs a length above
          // zero.
          if (len <= 0.f) continue;
          // The line's direction turned by 90 degrees, half a width long. From (0, 0) to (10, 0)
          // with half = 1.5 it is (0, 1.5), so the corners lie at y = 1.5 and y = -1.5.
          float nx = -dy / len * half, ny = dx / len * half;
          const Color4B &ca = g.vertices[i].color, &cb = g.vertices[i + 1].color;
          SDL_Vertex q[4] = {vert({a.x + nx, a.y + ny}, ca), vert({b.x + nx, b.y + ny}, cb),
                             vert({b.x - nx, b.y - ny}, cb), vert({a.x - nx, a.y - ny}, ca)};
          for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(q[k]);
        }
        break;
      }
      case GeometryCommand::Kind::Points: {
        float r = std::max(0.5f, g.pointSize * scale * 0.5f);
        // A point becomes a fan of 12 triangles around its centre, 36 vertices in all.
        constexpr int kSides = 12;
        for (const auto& p : g.vertices) {
          SDL_FPoint c = toFrame(p.position);
          for (int s = 0; s < kSides; ++s) {
            float a0 = 6.2831853f * s / kSides, a1 = 6.2831853f * (s + 1) / kSides;
            out.push_back(vert(c, p.color));
            out.push_back(vert({c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, p.color));
            out.push_back(vert({c.x + r * std::cos(a1), c.y + r * std::sin(a1)}, p.color));
          }
        }
        break;
      }
    }
    geometry(nullptr, out.data(), static_cast<int>(out.size()), nullptr, 0, g.blend);
  }

  // --- clipping -------------------------------------------------------------
  // Rectangles clip through the renderer's clip rectangle. A stencil draws
  // its content into an offscreen layer, multiplies the layer by a mask made
  // from the stencil shapes, then lays the layer over what is below. Without
  // render targets or custom blend modes a stencil falls back to the box
  // around its shapes (inverted: no clipping).
  struct Layer {
    // Collects what is drawn between the push and the pop of a stencil.
    SDL_Texture* content = nullptr;
    SDL_Texture* mask = nullptr;
    int w = 0, h = 0;
  };
  struct ClipEntry {
    std::optional<SDL_Rect> rect;  // frame pixels; nullopt = unclipped
    bool layered = false;
    ClipPushCommand stencil;       // kept for the mask when layered
  };
  std::vector<ClipEntry> clipStack;
  std::vector<Layer> layers;   // one per nesting depth of layered stencils
  // Number of layered stencils now open, which is also the index of the next layer to use. While
  // it is n > 0, drawing goes to layers[n - 1].content.
  int layerDepth = 0;
  bool stencilLayers = false;  // render targets and the blend modes below work
  SDL_BlendMode multiplyBlend{}, premultipliedBlend{}, eraseBlend{};

  void setupStencils() {
    // Result = what is there times the source's alpha, for colour and alpha alike; the mask's own
    // colour does not enter.
    multiplyBlend = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Result = source + what is there * (1 - source alpha). The usual blend would multiply the
    // colour by alpha a second time and darken soft edges, because the layer's colours already
    // carry their alpha.
    premultipliedBlend = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Keeps the colour and takes the alpha down by the source's: 255 under a solid shape becomes
    // 0.
    eraseBlend = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                            SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                            SDL_BLENDOPERATION_ADD);
    stencilLayers = false;
    if (!SDL_RenderTargetSupported(renderer)) return;
    // One pixel is enough to learn whether the renderer accepts the modes, since SDL reports that
    // when a mode is set.
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!probe) return;
    stencilLayers = SDL_SetTextureBlendMode(probe, multiplyBlend) == 0 &&
                    SDL_SetTextureBlendMode(probe, premultipliedBlend) == 0 &&
                    SDL_SetRenderDrawBlendMode(renderer, eraseBlend) == 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_DestroyTexture(probe);
    if (!stencilLayers) logInfo(kLog, "stencils drawn as boxes: the renderer lacks custom blend modes");
  }

  void freeLayers() {
    for (auto& l : layers) {
      if (l.content) SDL_DestroyTexture(l.content);
      if (l.mask) SDL_DestroyTexture(l.mask);
    }
    layers.clear();
  }

  // Gives the pair of textures for a nesting depth, built on first use and again after the output
  // changes size. Null when either cannot be created; pushClip then clips to the box. The vector
  // may grow here and move its elements, so a Layer pointer must not be kept across calls.
  Layer* layer(int depth) {
    Size out = outputSize();
    int w = std::max(1, static_cast<int>(out.width)), h = std::max(1, static_cast<int>(out.height));
    if (static_cast<int>(layers.size()) <= depth) layers.resize(static_cast<size_t>(depth) + 1);
    Layer& l = layers[static_cast<size_t>(depth)];
    if (l.w != w || l.h != h || !l.content || !l.mask) {
      if (l.content) SDL_DestroyTexture(l.content);
      if (l.mask) SDL_DestroyTexture(l.mask);
      l.content = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
      l.mask = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
      l.w = w;
      l.h = h;
    }
    return l.content && l.mask ? &l : nullptr;
  }

  // Depth 0 is the window, which SDL_SetRenderTarget takes as null; depth 1 draws into layers[0].
  SDL_Texture* targetAt(int depth) { return depth <= 0 ? nullptr : layers[static_cast<size_t>(depth - 1)].content; }

  void clearTarget(uint8_t alpha) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, alpha);
    SDL_RenderClear(renderer);
  }

  // Makes the renderer's clip match the top of the stack, or the viewport when the stack is empty.
  // Has to run after a push or pop and after a stencil has switched the render target.
  void applyClip() {
    clipEmpty = false;
    const std::optional<SDL_Rect> top = clipStack.empty() ? std::optional<SDL_Rect>(viewport) : clipStack.back().rect;
    if (!top) {
      SDL_RenderSetClipRect(renderer, nullptr);
    } else if (top->w <= 0 || top->h <= 0) {
      // SDL's clip stays as it was; geometry and popClip look at this flag and skip their drawing.
      clipEmpty = true;
    } else {
      SDL_RenderSetClipRect(renderer, &*top);
    }
  }

  // Computes the pixel box of the new clip and cuts it with the parent's, so nesting cannot widen
  // the visible area. For a stencil, when layers are available, it also redirects drawing into a
  // fresh layer until the matching popClip.
  void pushClip(const ClipPushCommand& c) {
    std::optional<SDL_Rect> parent = clipStack.empty() ? std::optional<SDL_Rect>(viewport) : clipStack.back().rect;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first point starts the box and later ones widen it. Taking minimum and maximum makes the
    // result independent of the order of the points and of an axis turned round by the conversion.
    auto take = [&](const Vec2& d) {
      SDL_FPoint p = toFrame(d);
      if (!any) { x0 = x1 = p.x; y0 = y1 = p.y; any = true; return; }
      x0 = std::min(x0, p.x); x1 = std::max(x1, p.x); y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    };
    bool stencil = c.kind == ClipPushCommand::Kind::Stencil;
    if (!stencil) {
      take(c.rect.origin);
      take(Vec2(c.rect.getMaxX(), c.rect.getMaxY()));
    } else {
      for (const auto& poly : c.polygons)
        for (const auto& p : poly) take(p);
      for (const auto& q : c.stencilQuads)
        for (const auto& p : q.corners) take(p);
    }
    ClipEntry entry;
    if (stencil && c.inverted) {
      entry.rect = parent;  // everything outside the shapes stays visible
    } else {
      // Without points the box stays empty, and the clip hides everything.
      SDL_Rect r{0, 0, 0, 0};
      if (any) {
        // Rounded outward so that partly covered pixels stay in: 10.3 to 20.2 becomes x = 10 and w
        // = 21 - 10 = 11.
        r.x = static_cast<int>(std::floor(x0));
        r.y = static_cast<int>(std::floor(y0));
        r.w = static_cast<int>(std::ceil(x1)) - r.x;
        r.h = static_cast<int>(std::ceil(y1)) - r.y;
      }
      if (parent) {
        SDL_Rect both;
        if (SDL_IntersectRect(&r, &*parent, &both)) r = both;
        else r = SDL_Rect{0, 0, 0, 0};
      }
      entry.rect = r;
    }
    // clipEmpty still describes the parent here, as applyClip comes later. Under an empty parent
    // nothing would show, so no layer is spent on it.
    if (stencil && stencilLayers && !clipEmpty) {
      if (layer(layerDepth)) {
        entry.layered = true;
        // The shapes are kept because the mask is drawn when the clip ends.
        entry.stencil = c;
        // The target changes before applyClip below, so that the box is set for the layer and not
        // for the surface being left.
        SDL_SetRenderTarget(renderer, layers[static_cast<size_t>(layerDepth)].content);
        ++layerDepth;
        // The layer may still hold an earlier stencil's content. Starting from transparent black
        // also means that normal blending leaves colours already multiplied by their alpha.
        clearTarget(0);
      }
    }
    clipStack.push_back(std::move(entry));
    applyClip();
  }

  // Closes the innermost clip. A layered one gets its mask built, is multiplied by it and is drawn
  // on the target one level up. A pop without a push is ignored.
  void popClip() {
    if (clipStack.empty()) return;
    // Moved out before the pop, since drawMask still needs the stencil while applyClip must
    // already see the parent on top.
    ClipEntry entry = std::move(clipStack.back());
    clipStack.pop_back();
    if (entry.layered) {
      // With two stencils open the depth goes from 2 to 1: layers[1] is finished here, and
      // targetAt(1) leads back to layers[0].
      --layerDepth;
      Layer& l = layers[static_cast<size_t>(layerDepth)];
      drawMask(entry.stencil, l);
      // Layer x mask, then the layer (premultiplied by then) over the parent.
      SDL_SetRenderTarget(renderer, l.content);
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_SetTextureBlendMode(l.mask, multiplyBlend);
      // Content of 200 with alpha 255 under a mask alpha of 128 becomes about 100 with alpha 128;
      // over a parent value of 50 the copy below then gives about 100 + 50 * (1 - 0.5) = 125.
      SDL_RenderCopy(renderer, l.mask, nullptr, nullptr);
      SDL_SetRenderTarget(renderer, targetAt(layerDepth));
      applyClip();
      SDL_SetTextureBlendMode(l.content, premultipliedBlend);
      if (!clipEmpty) SDL_RenderCopy(renderer, l.content, nullptr, nullptr);
      return;
    }
    applyClip();
  }

  // The mask's alpha is 255 where the stencil lets content through.
  void drawMask(const ClipPushCommand& c, Layer& l) {
    SDL_SetRenderTarget(renderer, l.mask);
    SDL_RenderSetClipRect(renderer, nullptr);
    // A normal stencil starts closed and its shapes open it; an inverted one starts open and its
    // shapes erase.
    clearTarget(c.inverted ? 255 : 0);
    SDL_BlendMode mode = c.inverted ? eraseBlend : SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> tris;
    SDL_Color solid{255, 255, 255, 255};
    for (const auto& poly : c.polygons) {
      if (poly.size() < 3) continue;
      SDL_FPoint first = toFrame(poly[0]);
      // A fan around the first point, which fits convex outlines: n points give n - 2 triangles,
      // so four points give (0, 1, 2) and (0, 2, 3).
      for (size_t i = 1; i + 1 < poly.size(); ++i) {
        tris.push_back(SDL_Vertex{first, solid, {0, 0}});
        tris.push_back(SDL_Vertex{toFrame(poly[i]), solid, {0, 0}});
        tris.push_back(SDL_Vertex{toFrame(poly[i + 1]), solid, {0, 0}});
      }
    }
    if (!tris.empty()) {
      SDL_SetRenderDrawBlendMode(renderer, mode);
      SDL_RenderGeometry(renderer, nullptr, tris.data(), static_cast<int>(tris.size()), nullptr, 0);
    }
    // Textured stencils count by their texels' alpha (the threshold is
    // approximated by the alpha itself).
    for (const auto& q : c.stencilQuads) {
      QuadCommand shape = q;
      // Full white, so that the quad's own tint and fade do not weaken the mask.
      shape.color = Color4B(255, 255, 255, 255);
      drawQuadWith(shape, mode);
    }
  }

  // Bypasses geometry because the mask needs blend modes that toSdl does not produce, and because
  // the clipEmpty test must not apply to it. A picture that fails to load leaves tex null, and the
  // quad then counts as a solid shape.
  void drawQuadWith(const QuadCommand& q, SDL_BlendMode mode) {
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[4];
    SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Texture* tex = nullptr;
    if (!q.texture.empty()) {
      if (TextureEntry* t = texture(q.texture)) {
        tex = t->texture;
        Rect r = q.sourceRect;
        float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
        if (r.size.width > 0.f && r.size.height > 0.f) {
          float u0 = r.origin.x / tw, u1 = r.getMaxX() / tw, v0 = r.origin.y / th, v1 = r.getMaxY() / th;
          uv[0] = {u0, v1}; uv[1] = {u1, v1}; uv[2] = {u1, v0}; uv[3] = {u0, v0};
        }
      }
    }
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{toFrame(q.corners[i]), toSdl(q.color), uv[i]};
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_RenderGeometry(renderer, tex, v, 4, kIdx, 6);
  }

  // --- text -----------------------------------------------------------------
  std::string fontFile(const std::string& requested, const std::string& text) const {
    // The text matters to the choice just by whether it needs CJK glyphs, so the answer is cached
    // per requested name and that flag. One name can thus lead to two files.
    bool cjk = needsCjkFont(text);
    std::string key = requested + (cjk ? "\x01" : "\x02");
    auto it = resolvedFonts.find(key);
    if (it != resolvedFonts.end()) return it->second;
    std::string file = resolveFontFile(requested, cjk ? text : std::string(), options.fonts);
    if (file.empty()) logError(kLog, "no font file found for \"" + requested + "\"; install fonts-dejavu-core or set QM_FONT_LATIN");
    // An empty result is kept too, so the error is logged once per key; font answers an empty name
    // with null.
    resolvedFonts[key] = file;
    return file;
  }

  // Opens a font once per file, size and outline and stamps it with the current frame. The cache
  // owns the result: callers must not close it or keep it across frames, as evictUnused may close
  // it.
  TTF_Font* font(const std::string& file, int pixels, int outline) const {
    if (!ttfReady || file.empty()) return nullptr;
    FontKey key{file, pixels, outline};
    auto it = fonts.find(key);
    if (it != fonts.end()) {
      it->second.lastUsed = frame;
      return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixels);
    if (!f) {
      logError(kLog, "cannot open font " + file + ": " + TTF_GetError());
    } else if (outline > 0) {
      TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null and not tried again until the entry ages out.
    fonts[key] = FontEntry{f, frame};
    return f;
  }

  // Lines after wrapping to `maxWidth` pixels (0: no wrapping).
  static std::vector<std::string> layoutLines(TTF_Font* f, const std::string& text, int maxWidth) {
    std::vector<std::string> out;
    for (const auto& line : splitLines(text)) {
      if (maxWidth <= 0) {
        out.push_back(line);
        continue;
      }
      std::string cur;
      for (const auto& unit : breakUnits(line)) {
        // Units are added while the line fits. With a width of 100, a line of 70 and a unit of 40,
        // the line is closed at 70 and the unit starts the next one.
        std::string trial = cur + unit;
        // Trailing spaces are not measured, so a word still fits when just the space after it
        // hangs over the edge.
        std::string measured = trial;
        while (!measured.empty() && measured.back() == ' ') measured.pop_back();
        int w = 0, h = 0;
        TTF_SizeUTF8(f, measured.c_str(), &w, &h);
        // A unit wider than the box stays whole on its own line; without the test for an empty
        // cur, a blank line would be pushed ahead of it.
        if (w > maxWidth && !cur.empty()) {
          out.push_back(cur);
          cur = unit;
        } else {
          cur = trial;
        }
      }
      out.push_back(cur);
    }
    return out;
  }

  // Renders a text into white pictures or finds it in the cache. The key holds what changes the
  // pixels: size, outline, box width, horizontal alignment, file and text. Colour, vertical
  // alignment and box height are applied when drawing, so changing them costs no new picture.
  TextPicture* textPicture(const TextCommand& t, int pixels, int outlinePx, int boxWidthPx) {
    std::string file = fontFile(t.font, t.text);
    char head[64];
    std::snprintf(head, sizeof head, "%d|%d|%d|%d|", pixels, outlinePx, boxWidthPx, static_cast<int>(t.hAlign));
    std::string key = std::string(head) + file + "|" + t.text;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastUsed = frame;
      return it->second.fill ? &it->second : nullptr;
    }
    TextPicture pic;
    pic.lastUsed = frame;
    TTF_Font* fill = font(file, pixels, 0);
    TTF_Font* edge = outlinePx > 0 ? font(file, pixels, outlinePx) : nullptr;
    // Without a font the picture stays empty and is cached as such, and text draws nothing.
    if (fill) {
      std::vector<std::string> lines = layoutLines(fill, t.text, boxWidthPx);
      // Lines are spaced by the font's line skip and not by the height of the rendered surfaces,
      // so blank lines take their full space and fill and outline share the same rows.
      int skip = TTF_FontLineSkip(fill);
      std::vector<int> widths;
      int maxW = 0;
      for (const auto& l : lines) {
        int w = 0, h = 0;
        if (!l.empty()) TTF_SizeUTF8(fill, l.c_str(), &w, &h);
        widths.push_back(w);
        maxW = std::max(maxW, w);
      }
      // Widened to the longest line when one exceeds the box, so that x below does not go
      // negative.
      int blockW = boxWidthPx > 0 ? std::max(boxWidthPx, maxW) : maxW;
      pic.margin = outlinePx;
      pic.textWidth = blockW;
      pic.textHeight = skip * static_cast<int>(lines.size());
      // The outline needs room on both sides: a block of 100 with an outline of 2 gives 104. At
      // least 1, since a text of blank lines has width 0.
      pic.width = std::max(1, blockW + 2 * outlinePx);
      pic.height = std::max(1, pic.textHeight + 2 * outlinePx);
      SDL_Surface* fillSurf = SDL_CreateRGBSurfaceWithFormat(0, pic.width, pic.height, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_Surface* edgeSurf = edge ? SDL_CreateRGBSurfaceWithFormat(0, pic.width, pic.height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
      SDL_Color white{255, 255, 255, 255};
      for (size_t i = 0; i < lines.size() && fillSurf; ++i) {
        if (lines[i].empty()) continue;
        int x = 0;
        // A line of 120 in a block of 200 starts at 40 when centred and at 80 when right-aligned.
        if (t.hAlign == TextHAlign::Center) x = (blockW - widths[i]) / 2;
        else if (t.hAlign == TextHAlign::Right) x = blockW - widths[i];
        int y = static_cast<int>(i) * skip;
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(fill, lines[i].c_str(), white)) {
          // Copied, not blended: blending white onto the transparent
          // surface would darken the glyphs' edges.
          SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
          // SDL_ttf's outlined surface extends past the plain one by the outline's width, so the
          // fill is shifted by that amount and the outline below is not; their glyphs then line
          // up.
          SDL_Rect dst{x + outlinePx, y + outlinePx, s->w, s->h};
          SDL_BlitSurface(s, nullptr, fillSurf, &dst);
          SDL_FreeSurface(s);
        }
        if (edgeSurf) {
          if (SDL_Surface* s = TTF_RenderUTF8_Blended(edge, lines[i].c_str(), white)) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, y, s->w, s->h};
            SDL_BlitSurface(s, nullptr, edgeSurf, &dst);
            SDL_FreeSurface(s);
          }
        }
      }
      if (fillSurf) {
        pic.fill = SDL_CreateTextureFromSurface(renderer, fillSurf);
        SDL_FreeSurface(fillSurf);
      }
      if (edgeSurf) {
        pic.outline = SDL_CreateTextureFromSurface(renderer, edgeSurf);
        SDL_FreeSurface(edgeSurf);
      }
    }
    auto& slot = texts[key] = pic;
    return slot.fill ? &slot : nullptr;
  }

  // Renders at about the size the text has on the screen, then maps the picture back into the
  // node's units and through its transform, so that rotation and uneven scaling apply as well.
  void text(const TextCommand& t) {
    if (t.text.empty()) return;
    const AffineTransform& m = t.transform;
    // The root of the determinant is the transform's mean scale: doubling both axes gives 4 and so
    // a factor of 2, doubling one gives about 1.41. Rotation leaves it unchanged.
    float scale = Director::getInstance()->getFrameScale() * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (scale <= 0.f) return;
    int pixels = quantizeFontPixels(t.fontSize * scale);
    // Undoes the rounding of the size: font size 20 at scale 1.7 is 34, quantized to 36, so unit
    // is 1.8. A picture 90 pixels wide then counts as 50 units and covers 50 * 1.7 = 85 pixels.
    float unit = static_cast<float>(pixels) / t.fontSize;  // pixels per local unit
    // A wanted outline is at least one pixel wide, as rounding would otherwise remove it from
    // small text.
    int outlinePx = t.outlineWidth > 0.f ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * unit))) : 0;
    int boxWidthPx = t.boxSize.width > 0.f ? static_cast<int>(std::lround(t.boxSize.width * unit)) : 0;
    TextPicture* pic = textPicture(t, pixels, outlinePx, boxWidthPx);
    if (!pic) return;

    // Place the block in the node's local box (bottom-left at 0,0, y up).
    float textH = static_cast<float>(pic->textHeight) / unit;
    float boxH = t.boxSize.height > 0.f ? t.boxSize.height : textH;
    // Upper edge of the text. In a box of 100 with text of 40 it lies at 100 for the top, (100 +
    // 40) / 2 = 70 for the centre and 40 for the bottom.
    float top = boxH;
    if (t.vAlign == TextVAlign::Center) top = (boxH + textH) / 2.f;
    else if (t.vAlign == TextVAlign::Bottom) top = textH;
    // Lines are already aligned inside the block, which is the box's width.
    float left = 0.f;
    // The picture exceeds the text by the margin on each side, so it is moved out by as much and
    // the glyphs stay where they would be without an outline.
    float margin = pic->margin / unit;
    float x0 = left - margin, x1 = left + pic->width / unit - margin;
    float y1 = top + margin, y0 = y1 - pic->height / unit;
    Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i].position = toFrame(PointApplyAffineTransform(local[i], m));
      v[i].tex_coord = uv[i];
    }
    if (pic->outline && t.outlineColor.a > 0) {
      Color4B oc = t.outlineColor;
      // The outline fades with the text: alpha 200 under a text alpha of 128 gives 200 * 128 / 255
      // = 100.
      oc.a = static_cast<uint8_t>(oc.a * t.color.a / 255);
      for (auto& vv : v) vv.color = toSdl(oc);
      // Drawn first, so that the fill covers the outline's inner part.
      geometry(pic->outline, v, 4, kIdx, 6, BlendMode::Normal);
    }
    for (auto& vv : v) vv.color = toSdl(t.color);
    geometry(pic->fill, v, 4, kIdx, 6, BlendMode::Normal);
  }

  // Runs after the frame is shown, so what was drawn in it has age 0. The subtraction is unsigned
  // and gives the right age even after the frame counter wraps round.
  void evictUnused() {
    for (auto it = texts.begin(); it != texts.end();) {
      if (frame - it->second.lastUsed > kTextKeepFrames) {
        freeText(it->second);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = fonts.begin(); it != fonts.end();) {
      if (frame - it->second.lastUsed > kFontKeepFrames) {
        if (it->second.font) TTF_CloseFont(it->second.font);
        it = fonts.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Reads the finished frame back and writes it as PNG. present calls it after returning to the
  // window and before SDL_RenderPresent, since the back buffer's content cannot be relied on
  // afterwards.
  void screenshot() {
    Size out = outputSize();
    int w = static_cast<int>(out.width), h = static_cast<int>(out.height);
    screenshotOk = false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0) {
      screenshotOk = IMG_SavePNG(s, screenshotPath.c_str()) == 0;
    }
    if (!screenshotOk) logError(kLog, "cannot write the screenshot " + screenshotPath + ": " + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    // Cleared after a failure as well, so one request means one attempt.
    screenshotPath.clear();
  }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}
SdlBackend::~SdlBackend() = default;

// Starts SDL video, opens the window and a renderer, and prepares pictures, fonts and stencils.
// Without video, window or renderer it returns null; missing PNG or font support is logged, and
// the game runs with placeholders or without text.
std::unique_ptr<SdlBackend> SdlBackend::create(const SdlBackendOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    // SDL's message is copied here, before the backend's destructor makes further SDL calls that
    // could replace it.
    if (error) *error = what + ": " + SDL_GetError();
    return std::unique_ptr<SdlBackend>();
  };
  {
    QuietStderr quiet;  // the video drivers SDL tries first complain when absent
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
  }
  // Without a display SDL falls back to its offscreen driver, and the game
  // would run unseen for ever. Only a run that asked for it gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    // No backend exists yet to do this in its destructor, so the start above is undone by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    if (error) {
      const char* x11 = SDL_getenv("DISPLAY");
      const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
      if ((x11 && *x11) || (wayland && *wayland))
        *error = std::string("no display to open a window on: cannot reach ") +
                 (x11 && *x11 ? std::string("DISPLAY=") + x11 : std::string("WAYLAND_DISPLAY=") + wayland);
      else
        *error = "no display to open a window on: DISPLAY and WAYLAND_DISPLAY are unset";
    }
    return nullptr;
  }
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  Impl& d = *backend->impl_;
  d.options = options;
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, options.windowWidth), std::max(1, options.windowHeight), flags);
  if (!d.window) return fail("cannot open the window");
  // The hint is read when a renderer is created, so it has to come before that call.
  if (!options.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
  Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  d.renderer = SDL_CreateRenderer(d.window, -1, options.renderDriver == "software" ? static_cast<Uint32>(SDL_RENDERER_SOFTWARE) : rflags);
  // Drawing in software is slower but does without a graphics driver, so it is tried before giving
  // up.
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  if (!d.renderer) return fail("cannot create a renderer");
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(d.renderer, &info) == 0) logInfo(kLog, std::string("renderer: ") + info.name);
  d.imageReady = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
  if (!d.imageReady) logError(kLog, std::string("SDL_image cannot read PNG: ") + IMG_GetError());
  d.ttfReady = TTF_Init() == 0;
  if (!d.ttfReady) logError(kLog, std::string("SDL_ttf did not start: ") + TTF_GetError());
  d.makePlaceholder();
  d.setupStencils();
  // Touches on touch screens also arrive as finger events; keep them apart.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  return backend;
}

Size SdlBackend::getFrameSize() const { return impl_->outputSize(); }

void SdlBackend::present(const DrawList& list) {
  Impl& d = *impl_;
  ++d.frame;
  SDL_RenderSetClipRect(d.renderer, nullptr);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  // State left by the previous list is reset, so that its clips cannot affect this frame.
  d.clipStack.clear();
  d.layerDepth = 0;
  d.clipEmpty = false;
  // Read anew for the frame, as a resized window may move the viewport. It is rounded outward like
  // a clip box.
  Rect view = Director::getInstance()->getViewportRect();
  d.viewport.x = static_cast<int>(std::floor(view.origin.x));
  d.viewport.y = static_cast<int>(std::floor(view.origin.y));
  d.viewport.w = static_cast<int>(std::ceil(view.getMaxX())) - d.viewport.x;
  d.viewport.h = static_cast<int>(std::ceil(view.getMaxY())) - d.viewport.y;
  d.applyClip();
  for (const auto& command : list.commands()) {
    // A command of none of the four types tested here counts as a pop, so a new type needs its own
    // branch ahead of the last.
    if (auto* q = std::get_if<QuadCommand>(&command)) d.quad(*q);
    else if (auto* t = std::get_if<TextCommand>(&command)) d.text(*t);
    else if (auto* g = std::get_if<GeometryCommand>(&command)) d.shapes(*g);
    else if (auto* c = std::get_if<ClipPushCommand>(&command)) d.pushClip(*c);
    else d.popClip();
  }
  // A list with unbalanced clips still ends on the window.
  while (!d.clipStack.empty()) d.popClip();
  SDL_SetRenderTarget(d.renderer, nullptr);
  SDL_RenderSetClipRect(d.renderer, nullptr);
  if (!d.screenshotPath.empty()) d.screenshot();
  SDL_RenderPresent(d.renderer);
  d.evictUnused();
}

void SdlBackend::pollEvents(EventDispatcher& dispatcher) {
  Impl& d = *impl_;
  Director* director = Director::getInstance();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        d.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (!d.options.focusIsForeground) break;
        // The flag pairs the calls: a repeated focus event of the same kind does not reach the
        // Director twice.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !d.inBackground) {
          d.inBackground = true;
          director->applicationDidEnterBackground();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && d.inBackground) {
          d.inBackground = false;
          director->applicationWillEnterForeground();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // mouseDown keeps touch 0 consistent: a second press while it is held is ignored, and so
        // are motion and release without a press.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !d.mouseDown) {
          d.mouseDown = true;
          dispatcher.injectTouchBegan(0, director->frameToDesign(d.windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        }
        break;
      case SDL_MOUSEMOTION:
        if (d.mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
          dispatcher.injectTouchMoved(0, director->frameToDesign(d.windowToFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && d.mouseDown) {
          d.mouseDown = false;
          dispatcher.injectTouchEnded(0, director->frameToDesign(d.windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are 0..1 of the window; ids above the mouse's 0.
        Size out = d.outputSize();
        Vec2 p = director->frameToDesign(Vec2(e.tfinger.x * out.width, e.tfinger.y * out.height));
        // The unsigned cast keeps the remainder from going negative. The id falls within 1 to
        // 1000, so finger 1234 becomes 235.
        int id = 1 + static_cast<int>(static_cast<uint64_t>(e.tfinger.fingerId) % 1000u);
        if (e.type == SDL_FINGERDOWN) dispatcher.injectTouchBegan(id, p);
        else if (e.type == SDL_FINGERMOTION) dispatcher.injectTouchMoved(id, p);
        else dispatcher.injectTouchEnded(id, p);
        break;
      }
      case SDL_KEYUP:
        // The phone's back key: Escape (or the keyboard's own back key) on release.
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) dispatcher.injectBackKey();
        else if (e.key.keysym.sym == SDLK_F12) dispatcher.injectKey(EventKeyboard::KeyCode::KEY_F12, false);
        break;
      default:
        break;
    }
  }
}

// Measures without wrapping and without the display scale, then takes the quantized size back out:
// at size 34 the font has 36 pixels, so 90 measured pixels give 90 * 34 / 36 = 85.
Size SdlBackend::measureText(const std::string& font, float fontSize, const std::string& text) const {
  const Impl& d = *impl_;
  int pixels = quantizeFontPixels(fontSize);
  TTF_Font* f = d.font(d.fontFile(font, text), pixels, 0);
  // Leaving here for sizes of zero or less also protects the division by fontSize below.
  if (!f || fontSize <= 0.f) return estimateTextSize(fontSize, text);
  auto lines = splitLines(text);
  int maxW = 0;
  for (const auto& l : lines) {
    int w = 0, h = 0;
    if (!l.empty() && TTF_SizeUTF8(f, l.c_str(), &w, &h) == 0) maxW = std::max(maxW, w);
  }
  float unit = static_cast<float>(pixels) / fontSize;
  return Size(static_cast<float>(maxW) / unit, static_cast<float>(TTF_FontLineSkip(f) * static_cast<int>(lines.size())) / unit);
}

bool SdlBackend::shouldQuit() const { return impl_->quit; }

// Takes effect at the next present; a second request before that replaces the first, and
// screenshotWritten is false until the file is saved.
void SdlBackend::requestScreenshot(const std::string& path) {
  impl_->screenshotPath = path;
  impl_->screenshotOk = false;
}

bool SdlBackend::screenshotWritten() const { return impl_->screenshotOk; }

void SdlBackend::requestQuit() { impl_->quit = true; }

void SdlBackend::setWindowSize(int width, int height) {
  SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height));
  // Lets SDL take in the window system's response now; the events stay queued for pollEvents.
  SDL_PumpEvents();
}

// Counts distinct paths, however often they were drawn.
size_t SdlBackend::missingTextureCount() const { return impl_->missing.size(); }

bool SdlBackend::drawsExactStencils() const { return impl_->stencilLayers; }

std::string SdlBackend::rendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(impl_->renderer, &info) == 0 ? info.name : "";
}

}  // namespace engine
