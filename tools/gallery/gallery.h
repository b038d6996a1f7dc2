// The developer gallery: one PNG per painter and variant, written into a folder.
#pragma once

#include <functional>
#include <string>

struct plutovg_canvas;

namespace gallery {

// Paints `paint` into a fresh transparent canvas of w by h pixels and writes it as `dir`/`name`.png.
// Returns false (with a line on standard error) when the file cannot be written.
bool page(const std::string& dir, const std::string& name, int w, int h,
          const std::function<void(plutovg_canvas*)>& paint);

// The sections, one per painter family; each writes its pages into `dir`.
void tree_pages(const std::string& dir);
void decor_pages(const std::string& dir);
void festival_pages(const std::string& dir);
void festival_views(const std::string& dir);

}  // namespace gallery
