// Immediate-mode drawing over SDL's 2-D renderer: one context per renderer with a cache of textures by
// string key (pictures painted once with plutovg, rasterised texts), tinted blits and untextured strokes.
// Main thread only; every call draws into the current context.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include <plutovg.h>

#include "render/rgba.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace gpu {

// Paints a picture into a fresh, fully transparent canvas of exactly width × height pixels.
using Painter = std::function<void(plutovg_canvas_t* canvas, int width, int height)>;
// The colour at a position 0..1 along a stroke.
using ColourAlong = std::function<RGBA(float t)>;

// One cached texture, owned by its context.
struct Entry {
  SDL_Texture* texture = nullptr;
  int w = 0;
  int h = 0;
  int baseline = 0;         // texts: the baseline row from the top; pictures: 0
  bool straight = false;    // colour kept unpremultiplied (see shape)
  uint64_t last_used = 0;   // the context's frame at the last lookup or at creation
};

struct Ctx {
  SDL_Renderer* renderer = nullptr;  // not owned
  SDL_Texture* glow = nullptr;       // the soft dot; null when it could not be made
  uint64_t frame = 0;
  bool software = false;             // SDL's software renderer
  // On that renderer's fast road: the frame it draws into this frame, where the context blends its
  // premultiplied copies itself (SDL's own blends of them are generic per-pixel code); else null.
  SDL_Surface* surface = nullptr;
  std::unordered_map<std::string, Entry> cache;
};

// --- contexts and frames ---
// create makes the context of a renderer; it becomes current only when none is. destroy takes null too.
Ctx* create(SDL_Renderer* renderer);
void destroy(Ctx* ctx);
void use(Ctx* ctx);
Ctx* current();
SDL_Renderer* renderer();  // of the current context, or null
void begin_frame();        // once per drawn frame of the current context's window
// The surface SDL's software renderer draws into while no target is set: the one it was made for, or its
// window's, which a resize replaces (so ask each frame). Null for any other renderer.
SDL_Surface* software_frame(SDL_Renderer* renderer);

// --- text through the cache ---
// The effective size of a text is size × text_scale rounded to half pixels. align: an Align, x the
// point it names; y is the top edge.
enum Align : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };
float text_scale();
void set_text_scale(float scale);  // clamped to 0.5..3
int text_h(float size);
int text_w(const std::string& text, float size, bool bold);  // 0 when nothing could be rendered
void text(const std::string& text, float size, bool bold, float x, float y, RGBA colour, int align);

// --- pictures through the cache ---
// A picture is painted once per caller key and pixel size. shape_entry paints on a miss (w, h ≥ 1) and
// returns null when no texture could be made. Angles are degrees, clockwise on screen.
Entry* shape_entry(const std::string& key, int w, int h, const Painter& painter);
// At its own size with its top-left corner at (x, y), rotated about its centre. On SDL's software
// renderer it is kept with straight alpha: the library blends such a picture with vector instructions
// when it is not tinted, and the large still layers of a frame are drawn this way.
void shape(const std::string& key, int w, int h, const Painter& painter, float x, float y, float alpha,
           float angle);
// Painted at w × h, drawn dw × dh so that the point at fractions (ax, ay) of it lands on (x, y), rotated
// about that point.
void sprite(const std::string& key, int w, int h, const Painter& painter, float x, float y, float dw, float dh,
            float angle, float ax, float ay, float alpha);
void sprite_tint(const std::string& key, int w, int h, const Painter& painter, float x, float y, float dw,
                 float dh, float angle, float ax, float ay, RGBA tint);

// On by default. Off, every picture is kept premultiplied and the scene draws each of its still layers on
// its own: the plain road, which the faster one must match.
void set_fast_layers(bool on);
bool fast_layers();

// --- untextured shapes, dots and strokes ---
RGBA col(RGBA c);  // each component clamped to 0..1
void rect(float x, float y, float w, float h, RGBA c);
void vgrad(float x, float y, float w, float h, RGBA top, RGBA bottom);
// The soft dot over the square of radius r about (x, y); glow mixes normal (add 0) and additive (add 1) light.
void dot(float x, float y, float r, RGBA c);
void glow(float x, float y, float r, RGBA c, float add);
void polyline(const float* pts, int n, float width, RGBA c);  // pts: x0, y0, x1, y1, ...
// Angles in radians, 0 straight up, growing clockwise; nothing unless a0 < a1.
void arc(float cx, float cy, float r, float width, float a0, float a1, const ColourAlong& colour);
// Dashes along the outline of a rounded rectangle, clockwise from the top of its top-right corner.
void dashed_round_rect(float x, float y, float w, float h, float radius, float width, float dash, float gap,
                       float phase, const ColourAlong& colour);

}  // namespace gpu
