// Gallery pages of the tree painters.
#include "gallery.h"

namespace gallery {

void tree_pages(const std::string&) {}

}  // namespace gallery
