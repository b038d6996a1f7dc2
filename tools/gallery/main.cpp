// Writes the developer gallery: `gallery <folder>` paints every painter and variant as PNG files.
#include "gallery.h"

#include <cstdio>
#include <filesystem>

#include <plutovg.h>

namespace gallery {

// Turns a paint callback into a PNG file and drives the whole gallery. `main` creates the folder
// and runs the four sections, which call back into `page` for their pictures. `page` owns the
// surface and canvas for one picture, and the surface has to live until the file is written.
bool page(const std::string& dir, const std::string& name, int w, int h,
          const std::function<void(plutovg_canvas*)>& paint) {
  plutovg_surface* surface = plutovg_surface_create(w, h);
  plutovg_canvas* canvas = plutovg_canvas_create(surface);
  paint(canvas);
  plutovg_canvas_destroy(canvas);
  std::string path = dir + "/" + name + ".png";
  bool ok = plutovg_surface_write_to_png(surface, path.c_str());
  plutovg_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace gallery

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gallery <folder>\n");
    return 2;
  }
  std::string dir = argv[1];
  std::error_code ec;
  // With an `error_code` this does not throw, and a folder that already exists is not an error.
  std::filesystem::create_directories(dir, ec);
  gallery::tree_pages(dir);
  gallery::decor_pages(dir);
  gallery::festival_pages(dir);
  gallery::festival_views(dir);
  return 0;
}
