// The still picture of the scene painted on the CPU (icon, tree picture, window shape, about window) and
// its PNG file. No drawing context and no cache: every part is painted once, straight into one surface.
#include "scene/tree/tree_draw.h"

#include <algorithm>
#include <memory>

#include <plutovg.h>

#include "render/png_file.h"
#include "scene/decor/decor.h"
#include "scene/motifs/motifs.h"
#include "scene/paint.h"
#include "scene/tree/tree_draw_internal.h"
#include "scene/tree/tree_internal.h"
#include "scene/tree/tree_paint.h"

namespace tree {

namespace {

// Paints the scene into a plutovg surface in memory and returns its pixels as RGBA bytes or writes
// them as a PNG. render_rgba picks one scale and offset, paint_scene lays the parts down back to
// front in scene units, and the greeting band follows in plain pixels. Layout, options and
// festival come from the shared L, O and g_fest, so these must be set up before a render. The two
// deleters let unique_ptr free surface and canvas on each early return.
struct SurfaceFree {
  void operator()(plutovg_surface_t* s) const { plutovg_surface_destroy(s); }
};
struct CanvasFree {
  void operator()(plutovg_canvas_t* c) const { plutovg_canvas_destroy(c); }
};

// Alpha falls from 0.45 at the centre to 0 at the circle's own radius, so the glow ends without a
// visible edge.
void topper_halo(plutovg_canvas_t* c) {
  paint::Saved s(c);
  plutovg_canvas_circle(c, kAxis, kTopperY, 0.138f);
  paint::set_radial(c, kAxis, kTopperY, 0.138f, kAxis, kTopperY,
                    {{0, {1, 0.85f, 0.4f, 0.45f}}, {1, {1, 0.85f, 0.4f, 0}}});
  plutovg_canvas_fill(c);
}

void paint_light(plutovg_canvas_t* c, const Light& l) {
  const gpu::RGBA k = light_color(l);
  // Scene y grows downwards, so glow and bulb sit just below the light's own point.
  const float y = l.y + 0.009f;
  paint::Saved s(c);
  plutovg_canvas_circle(c, l.x, y, 0.032f);
  paint::set_radial(c, l.x, y, 0.032f, l.x, y, {{0, paint::with_alpha(k, 0.55f)}, {1, paint::with_alpha(k, 0)}});
  plutovg_canvas_fill(c);
  plutovg_canvas_ellipse(c, l.x, y, 0.0052f, 0.008f);
  // The focal point lies up and left of the centre, which puts the near-white spot there and
  // leaves the light's colour at the rim.
  paint::set_radial(c, l.x, y, 0.008f, l.x - 0.0015f, y - 0.002f, {{0, {1, 1, 0.96f, 1}}, {1, k}});
  plutovg_canvas_fill(c);
}

void paint_scene(plutovg_canvas_t* c) {
  if (O.motif != motifs::tree) {
    motifs::paint_cpu(c, O.motif);
    return;
  }
  const float level = snow_level();
  // Later parts cover earlier ones: the halo lies behind the tree, the lights over the ornaments,
  // the presents in front of it all.
  topper_halo(c);
  paint_ground(c, O.snow);
  paint_back(c, level);
  if (O.snow) paint_trunk_snow(c);
  for (const Bauble& b : L.baubles) decor::paint_hanging(c, b.kind, b.x, b.y, b.r, b.color, b.pattern, b.phase);
  for (const Light& l : L.lights) paint_light(c, l);
  decor::paint_topper(c, O.topper, kAxis, kTopperY);
  if (!O.presents) return;
  for (const Present& p : L.presents)
    decor::paint_present(c, p.x, p.w, p.h, p.y, p.paper, p.ribbon, p.bow, p.kind, g_fest.unwrapped, true, level);
}

}  // namespace

std::vector<uint8_t> render_rgba(int w, int h, bool icon, bool band) {
  std::vector<uint8_t> rgba;
  if (w < 1 || h < 1) return rgba;
  std::unique_ptr<plutovg_surface_t, SurfaceFree> surface(plutovg_surface_create(w, h));
  if (!surface) return rgba;
  std::unique_ptr<plutovg_canvas_t, CanvasFree> canvas(plutovg_canvas_create(surface.get()));
  if (!canvas) return rgba;
  plutovg_canvas_t* c = canvas.get();
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const bool greeting = band && !icon && !g_fest.greeting.empty();
  float u, ox, oy;
  if (icon) {
    u = 0.98f * std::min(fw / scene::kWidth, fh);
    ox = (fw - scene::kWidth * u) / 2;
    oy = (fh - u) / 2;
  } else {
    // The window mapping, with the band's height taken away only when the band is painted.
    const float ha = greeting ? fh - band_now(fw, fh).band_h : fh;
    // For 160 by 200 pixels without a band the scale is min(216.2, 181.8) = 181.8, with ox 12.7
    // and oy 18.2. As oy is ha - u, the ground line at scene y 1 meets the lower edge and the
    // spare 0.1 units stay above.
    u = std::min(fw / scene::kWidth, ha / scene::kTreeHeight);
    ox = (fw - scene::kWidth * u) / 2;
    oy = ha - u;
  }
  {
    paint::Saved s(c);
    plutovg_canvas_translate(c, ox, oy);
    plutovg_canvas_scale(c, u, u);
    paint_scene(c);
  }
  if (greeting) {
    const BandLayout b = band_now(fw, fh);
    if (!b.lines.empty()) {
      plutovg_canvas_rect(c, (fw - b.band_w) / 2, fh - b.band_h, b.band_w, b.band_h);
      plutovg_canvas_set_rgba(c, 0.93f, 0.74f, 0.3f, 1);
      plutovg_canvas_fill(c);
    }
  }
  rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // The surface holds premultiplied ARGB; the conversion divides the alpha out again.
  plutovg_convert_argb_to_rgba(rgba.data(), plutovg_surface_get_data(surface.get()), w, h,
                               plutovg_surface_get_stride(surface.get()));
  return rgba;
}

bool write_png(const std::string& path, int w, int h, bool icon) {
  std::vector<uint8_t> rgba = render_rgba(w, h, icon, true);
  if (rgba.empty()) return false;
  return png_file::write_rgba(path, rgba.data(), w, h);
}

}  // namespace tree
