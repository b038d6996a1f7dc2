// The drawing contexts: their texture caches with least-recently-used eviction, the soft dot, tinted blits of
// cached pictures and texts, and strokes built as triangle strips for the renderer's geometry call.
#include "render/gpu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include <SDL3/SDL.h>

#include "render/soft_blit.h"
#include "render/text.h"

namespace gpu {
namespace {

constexpr size_t kCacheHigh = 400;  // an insertion into a fuller cache trims it ...
constexpr size_t kCacheLow = 300;   // ... to this many entries, plus those of the current frame
constexpr int kDotSize = 128;
constexpr int kMaxStrokeSteps = 8192;  // arc segments, corner steps or edge points: far beyond any screen
constexpr float kPi = std::numbers::pi_v<float>;

Ctx* C = nullptr;
SDL_BlendMode g_premul = SDL_BLENDMODE_BLEND_PREMULTIPLIED;
float g_text_scale = 1.0f;
bool g_fast_layers = true;

// NaN gives 0, so a broken colour never reaches a byte conversion.
float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

Uint8 to_byte(float v) { return Uint8(clamp01(v) * 255 + 0.5f); }

// Premultiplied textures: scaling colour and alpha by a scales the whole picture. Straight ones take
// the alpha from the alpha factor alone. The bytes are the ones SDL's renderers apply.
soft_blit::Mod mod_bytes(RGBA tint, float alpha, bool straight = false) {
  const float k = straight ? 1 : clamp01(tint.a);
  return soft_blit::Mod{to_byte(tint.r * k), to_byte(tint.g * k), to_byte(tint.b * k), to_byte(alpha)};
}

void set_mod(SDL_Texture* texture, soft_blit::Mod m) {
  SDL_SetTextureColorMod(texture, m.r, m.g, m.b);
  SDL_SetTextureAlphaMod(texture, m.a);
}

// Premultiplied 0xAARRGGBB rows to straight ones, rounded to the nearest value.
std::vector<Uint32> unpremultiplied(const void* pixels, int w, int h, int pitch) {
  std::vector<Uint32> out(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + size_t(y) * pitch);
    for (int x = 0; x < w; ++x) {
      const Uint32 p = row[x], a = p >> 24;
      Uint32 q = p;
      if (a == 0) {
        q = 0;
      } else if (a < 255) {
        auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
        q = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
      }
      out[size_t(y) * w + x] = q;
    }
  }
  return out;
}

// On the software renderer a texture is a surface in memory; streaming ones let the context read it back
// in place for its own blends.
SDL_Texture* upload(const Ctx& ctx, const void* pixels, int w, int h, int pitch, bool straight = false) {
  SDL_Texture* texture =
      SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888,
                        ctx.software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return nullptr;
  if (straight) {
    std::vector<Uint32> rows = unpremultiplied(pixels, w, h, pitch);
    SDL_UpdateTexture(texture, nullptr, rows.data(), w * 4);
  } else {
    SDL_UpdateTexture(texture, nullptr, pixels, pitch);
  }
  SDL_SetTextureBlendMode(texture, straight ? SDL_BLENDMODE_BLEND : g_premul);
  SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
  return texture;
}

// The soft dot at kDotSize, premultiplied white: full at the centre, gone at the edge.
plutovg_surface_t* paint_soft_dot() {
  plutovg_surface_t* surface = plutovg_surface_create(kDotSize, kDotSize);
  if (!surface) return nullptr;
  plutovg_canvas_t* canvas = plutovg_canvas_create(surface);
  const float c = kDotSize * 0.5f;
  const plutovg_gradient_stop_t stops[] = {
      {0.0f, {1, 1, 1, 1}}, {0.35f, {1, 1, 1, 0.55f}}, {1.0f, {1, 1, 1, 0}}};
  plutovg_canvas_set_radial_gradient(canvas, c, c, c, c, c, 0, PLUTOVG_SPREAD_METHOD_PAD, stops, 3, nullptr);
  plutovg_canvas_fill_rect(canvas, 0, 0, kDotSize, kDotSize);
  plutovg_canvas_destroy(canvas);
  return surface;
}

SDL_Texture* make_soft_dot(const Ctx& ctx) {
  plutovg_surface_t* surface = paint_soft_dot();
  if (!surface) return nullptr;
  SDL_Texture* texture = upload(ctx, plutovg_surface_get_data(surface), kDotSize, kDotSize,
                                plutovg_surface_get_stride(surface));
  plutovg_surface_destroy(surface);
  return texture;
}

// Trims the current cache before an insertion; an entry used in the current frame always stays.
void evict() {
  size_t n = C->cache.size();
  if (n <= kCacheHigh) return;
  using Item = std::unordered_map<std::string, Entry>::iterator;
  std::vector<Item> order;
  order.reserve(n);
  for (Item it = C->cache.begin(); it != C->cache.end(); ++it) order.push_back(it);
  std::sort(order.begin(), order.end(), [](const Item& a, const Item& b) {
    if (a->second.last_used != b->second.last_used) return a->second.last_used < b->second.last_used;
    return a->first < b->first;
  });
  for (size_t i = 0; i < n - kCacheLow; ++i) {
    if (order[i]->second.last_used == C->frame) continue;
    SDL_DestroyTexture(order[i]->second.texture);
    C->cache.erase(order[i]);
  }
}

Entry* insert(std::string key, SDL_Texture* texture, int w, int h, int baseline, bool straight = false) {
  uint64_t frame = C->frame;
  evict();
  return &C->cache.insert_or_assign(std::move(key), Entry{texture, w, h, baseline, straight, frame}).first->second;
}

Entry* lookup(const std::string& key) {
  auto it = C->cache.find(key);
  if (it == C->cache.end()) return nullptr;
  it->second.last_used = C->frame;
  return &it->second;
}

// SDL's software renderer stretches a scaled copy into a scratch picture of its whole-pixel size before it
// blends; a dot wholly inside the target is stretched once per size instead and blended unscaled, the same
// pixels. Null where the plain scaled copy is drawn.
const Entry* sized_dot(const SDL_FRect& dst) {
  if (!C->software || !g_fast_layers) return nullptr;
  int tw = 0, th = 0;
  if (!SDL_GetCurrentRenderOutputSize(C->renderer, &tw, &th)) return nullptr;
  // The renderer's own whole pixels: each value truncated.
  const int x = int(dst.x), y = int(dst.y), n = int(dst.w);
  if (n < 1 || n > kDotSize || dst.x < 0 || dst.y < 0 || x + n > tw || y + n > th) return nullptr;
  const std::string key = "dot|" + std::to_string(n);
  if (Entry* hit = lookup(key)) return hit;
  plutovg_surface_t* dot = paint_soft_dot();
  if (!dot) return nullptr;
  SDL_Surface* source = SDL_CreateSurfaceFrom(kDotSize, kDotSize, SDL_PIXELFORMAT_ARGB8888,
                                              plutovg_surface_get_data(dot), plutovg_surface_get_stride(dot));
  SDL_Surface* scaled = SDL_CreateSurface(n, n, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = nullptr;
  if (source && scaled && SDL_StretchSurface(source, nullptr, scaled, nullptr, SDL_SCALEMODE_LINEAR))
    texture = upload(*C, scaled->pixels, n, n, scaled->pitch);
  SDL_DestroySurface(scaled);
  SDL_DestroySurface(source);
  plutovg_surface_destroy(dot);
  return texture ? insert(key, texture, n, n, 0) : nullptr;
}

float effective_size(float size) { return std::round(size * g_text_scale * 2) / 2; }

// The key carries the engine's language, since the language orders the fallback chain that set the text.
Entry* text_entry(const std::string& str, float size, bool bold) {
  float px = effective_size(size);
  char head[48];
  std::snprintf(head, sizeof head, "T%.2f%c|", px, bold ? 'b' : 'r');
  std::string key = head + text::language() + "|" + str;
  if (Entry* hit = lookup(key)) return hit;
  text::Bitmap bm = text::render(str, px, bold);
  if (bm.w <= 0 || bm.h <= 0) return nullptr;
  std::vector<Uint32> pixels(bm.alpha.size());
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = Uint32(bm.alpha[i]) * 0x01010101u;  // premultiplied white
  SDL_Texture* texture = upload(*C, pixels.data(), bm.w, bm.h, bm.w * 4);
  if (!texture) return nullptr;
  return insert(std::move(key), texture, bm.w, bm.h, bm.baseline);
}

// SDL's software renderer stretches a picture that is drawn rotated at another size into a copy of that
// size first; the same stretch, by SDL's own function, in a scratch surface. Null when it cannot be made.
SDL_Surface* stretched(const soft_blit::Pixels& src, int w, int h) {
  SDL_Surface* from = SDL_CreateSurfaceFrom(src.w, src.h, SDL_PIXELFORMAT_ARGB8888,
                                            const_cast<uint32_t*>(src.data), src.pitch * 4);
  SDL_Surface* to = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_ARGB8888);
  const bool ok = from && to && SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE) &&
                  SDL_BlitSurfaceScaled(from, nullptr, to, nullptr, SDL_SCALEMODE_LINEAR);
  SDL_DestroySurface(from);
  if (ok) return to;
  SDL_DestroySurface(to);
  return nullptr;
}

// Blends a premultiplied texture into the context's frame as SDL would (its rectangle's values truncated
// toward zero): at its own size, or rotated when angle is not 0. False where SDL has to draw it.
bool own_blend(SDL_Texture* texture, soft_blit::Mod mod, const SDL_FRect& dst, float angle, SDL_FPoint centre) {
  SDL_Surface* frame = C->surface;
  const int w = texture->w, h = texture->h, dw = int(dst.w), dh = int(dst.h);
  const bool own_size = dw == w && dh == h;
  if (!frame || (!own_size && (angle == 0 || dw < 1 || dh < 1))) return false;
  void* pixels = nullptr;
  int pitch = 0;
  // Whatever is queued lies below this copy.
  if (!SDL_FlushRenderer(C->renderer) || !SDL_LockTexture(texture, nullptr, &pixels, &pitch)) return false;
  soft_blit::Pixels src{static_cast<const uint32_t*>(pixels), w, h, pitch / 4};
  SDL_Surface* scaled = own_size ? nullptr : stretched(src, dw, dh);
  if (!own_size && !scaled) {
    SDL_UnlockTexture(texture);
    return false;
  }
  if (scaled) src = soft_blit::Pixels{static_cast<const uint32_t*>(scaled->pixels), dw, dh, scaled->pitch / 4};
  const soft_blit::Frame out{static_cast<uint32_t*>(frame->pixels), frame->w, frame->h, frame->pitch / 4};
  if (angle == 0)
    soft_blit::blend(src, out, int(dst.x), int(dst.y), mod);
  else
    soft_blit::blend_rotated(src, out, int(dst.x), int(dst.y), angle, centre.x, centre.y, mod);
  SDL_DestroySurface(scaled);
  SDL_UnlockTexture(texture);
  return true;
}

void blit(const Entry& e, RGBA tint, const SDL_FRect& dst, float angle, SDL_FPoint centre) {
  const soft_blit::Mod mod = mod_bytes(tint, tint.a, e.straight);
  // Straight pictures SDL blends with vector code already.
  if (!e.straight && own_blend(e.texture, mod, dst, angle, centre)) return;
  set_mod(e.texture, mod);
  if (angle == 0) {
    SDL_RenderTexture(C->renderer, e.texture, nullptr, &dst);
  } else {
    SDL_RenderTextureRotated(C->renderer, e.texture, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
  }
}

void draw_sprite(const std::string& key, int w, int h, const Painter& painter, float x, float y, float dw,
                 float dh, float angle, float ax, float ay, RGBA tint) {
  Entry* e = shape_entry(key, w, h, painter);
  if (!e) return;
  blit(*e, tint, SDL_FRect{x - ax * dw, y - ay * dh, dw, dh}, angle, SDL_FPoint{ax * dw, ay * dh});
}

SDL_Vertex vertex(float x, float y, RGBA c) {
  RGBA k = col(c);
  return SDL_Vertex{{x, y}, {k.r, k.g, k.b, k.a}, {0, 0}};
}

// Strokes the polyline as two vertices per point offset across the direction from the previous to the next
// point; with visibility flags a segment is kept only when both its ends are visible. One geometry call.
// colours holds one colour per point, or one for all when colour_step is 0.
void band(const float* pts, int n, const RGBA* colours, int colour_step, float width,
          const std::vector<bool>* visible, bool closed) {
  if (n <= 1) return;
  const float half = width * 0.5f;
  std::vector<SDL_Vertex> verts;
  verts.reserve(size_t(n) * 2);
  for (int i = 0; i < n; ++i) {
    int prev = i > 0 ? i - 1 : (closed ? n - 1 : i);
    int next = i < n - 1 ? i + 1 : (closed ? 0 : i);
    float dx = pts[2 * next] - pts[2 * prev], dy = pts[2 * next + 1] - pts[2 * prev + 1];
    float len = std::sqrt(dx * dx + dy * dy);
    if (len > 0) {
      dx /= len;
      dy /= len;
    }
    float x = pts[2 * i], y = pts[2 * i + 1];
    verts.push_back(vertex(x - dy * half, y + dx * half, colours[i * colour_step]));
    verts.push_back(vertex(x + dy * half, y - dx * half, colours[i * colour_step]));
  }
  std::vector<int> indices;
  indices.reserve(size_t(n) * 6);
  for (int e = 0; e < (closed ? n : n - 1); ++e) {
    int j = (e + 1) % n;
    if (visible && !((*visible)[e] && (*visible)[j])) continue;
    for (int k : {2 * e, 2 * e + 1, 2 * j, 2 * j, 2 * e + 1, 2 * j + 1}) indices.push_back(k);
  }
  if (indices.empty()) return;
  SDL_RenderGeometry(C->renderer, nullptr, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
}

// A step count taken from a float, bounded so that no size or angle can ask for an endless stroke.
int steps(float v, int least) {
  if (!(v < kMaxStrokeSteps)) return std::isnan(v) ? least : kMaxStrokeSteps;
  return std::max(least, int(v));
}

void add_corner(std::vector<float>* pts, float cx, float cy, float rho, float theta0, int m) {
  for (int k = 0; k <= m; ++k) {
    float theta = theta0 + k * (kPi / 2) / m;
    pts->push_back(cx + rho * std::cos(theta));
    pts->push_back(cy + rho * std::sin(theta));
  }
}

void add_edge(std::vector<float>* pts, float x0, float y0, float x1, float y1) {
  float length = std::hypot(x1 - x0, y1 - y0);
  int s = steps(length / 3, 0);
  for (int j = 1; j < s; ++j) {
    float t = float(j) / s;
    pts->push_back(x0 + (x1 - x0) * t);
    pts->push_back(y0 + (y1 - y0) * t);
  }
}

}  // namespace

// --- contexts and frames ---

Ctx* create(SDL_Renderer* renderer) {
  g_premul = SDL_BLENDMODE_BLEND_PREMULTIPLIED;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  Ctx* ctx = new Ctx;
  ctx->renderer = renderer;
  const char* name = SDL_GetRendererName(renderer);
  ctx->software = name && std::string(name) == "software";
  ctx->glow = make_soft_dot(*ctx);
  if (!C) C = ctx;
  return ctx;
}

void destroy(Ctx* ctx) {
  if (!ctx) return;
  for (auto& [key, entry] : ctx->cache) SDL_DestroyTexture(entry.texture);
  ctx->cache.clear();
  if (ctx->glow) SDL_DestroyTexture(ctx->glow);
  if (C == ctx) C = nullptr;
  delete ctx;
}

void use(Ctx* ctx) { C = ctx; }

void set_fast_layers(bool on) { g_fast_layers = on; }

bool fast_layers() { return g_fast_layers; }

Ctx* current() { return C; }

SDL_Renderer* renderer() { return C ? C->renderer : nullptr; }

void begin_frame() {
  ++C->frame;
  C->surface = nullptr;
  if (!C->software || !g_fast_layers || SDL_GetRenderTarget(C->renderer)) return;
  SDL_Surface* surface = software_frame(C->renderer);
  if (surface && surface->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface)) C->surface = surface;
}

SDL_Surface* software_frame(SDL_Renderer* renderer) {
  const char* name = SDL_GetRendererName(renderer);
  if (!name || std::strcmp(name, SDL_SOFTWARE_RENDERER) != 0) return nullptr;
  auto* surface = static_cast<SDL_Surface*>(
      SDL_GetPointerProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_SURFACE_POINTER, nullptr));
  if (surface) return surface;
  SDL_Window* window = SDL_GetRenderWindow(renderer);
  return window ? SDL_GetWindowSurface(window) : nullptr;
}

// --- text ---

float text_scale() { return g_text_scale; }

void set_text_scale(float scale) { g_text_scale = std::clamp(scale, 0.5f, 3.0f); }

int text_h(float size) { return text::line_height(effective_size(size)); }

int text_w(const std::string& str, float size, bool bold) {
  Entry* e = text_entry(str, size, bold);
  return e ? e->w : 0;
}

void text(const std::string& str, float size, bool bold, float x, float y, RGBA colour, int align) {
  if (str.empty()) return;
  Entry* e = text_entry(str, size, bold);
  if (!e) return;
  if (align == kAlignCentre) x -= e->w / 2.0f;
  else if (align == kAlignRight) x -= e->w;
  SDL_FRect dst{std::round(x), std::round(y), float(e->w), float(e->h)};
  blit(*e, colour, dst, 0, SDL_FPoint{0, 0});
}

// --- pictures ---

namespace {

Entry* picture_entry(const std::string& key, int w, int h, const Painter& painter, bool straight) {
  std::string full = "S" + std::to_string(w) + "x" + std::to_string(h) + "|" + key;
  if (Entry* hit = lookup(full)) return hit;
  plutovg_surface_t* surface = plutovg_surface_create(w, h);
  if (!surface) return nullptr;
  plutovg_canvas_t* canvas = plutovg_canvas_create(surface);
  painter(canvas, w, h);
  SDL_Texture* texture =
      upload(*C, plutovg_surface_get_data(surface), w, h, plutovg_surface_get_stride(surface), straight);
  plutovg_canvas_destroy(canvas);
  plutovg_surface_destroy(surface);
  if (!texture) return nullptr;
  return insert(std::move(full), texture, w, h, 0, straight);
}

}  // namespace

Entry* shape_entry(const std::string& key, int w, int h, const Painter& painter) {
  return picture_entry(key, w, h, painter, false);
}

void shape(const std::string& key, int w, int h, const Painter& painter, float x, float y, float alpha,
           float angle) {
  if (w < 1 || h < 1) return;
  // The scene draws these unrotated, so no rotation interpolates across a straight picture's clear edge.
  Entry* e = picture_entry(key, w, h, painter, C->software && g_fast_layers);
  if (!e) return;
  blit(*e, RGBA{1, 1, 1, alpha}, SDL_FRect{x, y, float(w), float(h)}, angle, SDL_FPoint{w * 0.5f, h * 0.5f});
}

void sprite(const std::string& key, int w, int h, const Painter& painter, float x, float y, float dw, float dh,
            float angle, float ax, float ay, float alpha) {
  if (w < 1 || h < 1 || dw <= 0.5f || dh <= 0.5f || alpha <= 0.003f) return;
  draw_sprite(key, w, h, painter, x, y, dw, dh, angle, ax, ay, RGBA{1, 1, 1, alpha});
}

void sprite_tint(const std::string& key, int w, int h, const Painter& painter, float x, float y, float dw,
                 float dh, float angle, float ax, float ay, RGBA tint) {
  if (w < 1 || h < 1 || dw <= 0.5f || dh <= 0.5f || tint.a <= 0.003f) return;
  draw_sprite(key, w, h, painter, x, y, dw, dh, angle, ax, ay, tint);
}

// --- untextured shapes, dots and strokes ---

RGBA col(RGBA c) { return RGBA{clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

void rect(float x, float y, float w, float h, RGBA c) {
  RGBA k = col(c);
  SDL_SetRenderDrawColorFloat(C->renderer, k.r, k.g, k.b, k.a);
  SDL_FRect r{x, y, w, h};
  SDL_RenderFillRect(C->renderer, &r);
}

void vgrad(float x, float y, float w, float h, RGBA top, RGBA bottom) {
  const SDL_Vertex verts[4] = {vertex(x, y, top), vertex(x + w, y, top), vertex(x + w, y + h, bottom),
                               vertex(x, y + h, bottom)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(C->renderer, nullptr, verts, 4, indices, 6);
}

// With premultiplied blending, alpha 0 and full colour adds the dot's light to what lies below.
void glow(float x, float y, float r, RGBA c, float add) {
  if (!C->glow || r <= 0 || c.a <= 0.003f) return;
  SDL_FRect dst{x - r, y - r, 2 * r, 2 * r};
  SDL_Texture* texture = C->glow;
  if (const Entry* sized = sized_dot(dst)) {
    texture = sized->texture;
    dst = SDL_FRect{std::trunc(dst.x), std::trunc(dst.y), float(sized->w), float(sized->h)};
  }
  const soft_blit::Mod mod = mod_bytes(c, clamp01(c.a) * (1 - clamp01(add)));
  if (own_blend(texture, mod, dst, 0, {})) return;
  set_mod(texture, mod);
  SDL_RenderTexture(C->renderer, texture, nullptr, &dst);
}

// The glow with no additive part is the plain tinted dot.
void dot(float x, float y, float r, RGBA c) { glow(x, y, r, c, 0); }

void polyline(const float* pts, int n, float width, RGBA c) {
  band(pts, n, &c, 0, width, nullptr, false);
}

void arc(float cx, float cy, float r, float width, float a0, float a1, const ColourAlong& colour) {
  if (!(a0 < a1)) return;
  int n = steps((a1 - a0) * r / 3, 8);
  std::vector<float> pts;
  std::vector<RGBA> colours;
  pts.reserve(2 * size_t(n + 1));
  colours.reserve(size_t(n + 1));
  for (int i = 0; i <= n; ++i) {
    float t = float(i) / n;
    float theta = a0 + (a1 - a0) * t - kPi / 2;
    pts.push_back(cx + r * std::cos(theta));
    pts.push_back(cy + r * std::sin(theta));
    colours.push_back(colour(t));
  }
  band(pts.data(), n + 1, colours.data(), 1, width, nullptr, false);
}

void dashed_round_rect(float x, float y, float w, float h, float radius, float width, float dash, float gap,
                       float phase, const ColourAlong& colour) {
  const float period = dash + gap;
  if (!(w > 0 && h > 0 && period > 0)) return;
  const float rho = std::max(0.0f, std::min(std::min(w, h) * 0.5f, radius));
  const int m = steps(rho * 0.5f, 6);
  std::vector<float> pts;
  add_corner(&pts, x + w - rho, y + rho, rho, -kPi / 2, m);
  add_edge(&pts, x + w, y + rho, x + w, y + h - rho);
  add_corner(&pts, x + w - rho, y + h - rho, rho, 0, m);
  add_edge(&pts, x + w - rho, y + h, x + rho, y + h);
  add_corner(&pts, x + rho, y + h - rho, rho, kPi / 2, m);
  add_edge(&pts, x, y + h - rho, x, y + rho);
  add_corner(&pts, x + rho, y + rho, rho, kPi, m);
  add_edge(&pts, x + rho, y, x + w - rho, y);

  const size_t n = pts.size() / 2;
  std::vector<float> along(n, 0);
  for (size_t j = 1; j < n; ++j) {
    along[j] = along[j - 1] + std::hypot(pts[2 * j] - pts[2 * j - 2], pts[2 * j + 1] - pts[2 * j - 1]);
  }
  const float total = along[n - 1] + std::hypot(pts[0] - pts[2 * n - 2], pts[1] - pts[2 * n - 1]);
  if (!(total > 0)) return;
  // A whole number of periods fits the outline; below 1.5 periods one stretched period spans it.
  const float k = total / period;
  const float q = std::round(k) > 1 ? total / (std::round(k) * period) : k;
  std::vector<RGBA> colours(n);
  std::vector<bool> visible(n);
  for (size_t j = 0; j < n; ++j) {
    colours[j] = colour(along[j] / total);
    float z = std::fmod(phase * q + along[j], period * q);
    if (z < 0) z += period * q;
    visible[j] = z < dash * q;
  }
  band(pts.data(), int(n), colours.data(), 1, width, &visible, true);
}

}  // namespace gpu
