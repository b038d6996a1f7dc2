// PNG files of straight-alpha RGBA pictures, written with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_file {

// Writes w by h RGBA bytes (rows from the top) as an 8-bit RGBA PNG. False when anything fails on the
// way, including the final flush and close, so a full disk is never reported as a written file.
bool write_rgba(const std::string& path, const uint8_t* rgba, int w, int h);

// Reads an 8-bit RGBA PNG back (for checks); false when the file is not one.
bool read_rgba(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h);

}  // namespace png_file
