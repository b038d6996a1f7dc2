// Gallery pages of the decor painters.
#include "gallery.h"

namespace gallery {

void decor_pages(const std::string&) {}

}  // namespace gallery
