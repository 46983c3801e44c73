// Saving a picture of the screen as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>

namespace velmo {

// Writes width by height pixels, given row by row from the top as 0x00RRGGBB, as an 8-bit RGB
// PNG. The file is written under a temporary name in the same folder and then renamed, so it
// is either complete or absent. Throws std::runtime_error naming the file when it cannot be
// written.
void writePng(const std::filesystem::path& file, const std::uint32_t* rgb, int width, int height);

}  // namespace velmo
