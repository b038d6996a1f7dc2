// Gallery pages of the festival painters.
#include "gallery.h"

namespace gallery {

void festival_pages(const std::string&) {}

}  // namespace gallery
