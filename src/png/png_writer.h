// Saving a picture of the screen as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/output_file.h"

namespace velmo {

// Writes width by height pixels, given row by row from the top as 0x00RRGGBB, as an 8-bit RGB
// PNG, through the one writer of output files: complete or absent. Throws std::runtime_error
// naming the file when it cannot be written.
void writePng(const std::filesystem::path& file, const std::uint32_t* rgb, int width, int height,
              OutputPlace place = OutputPlace::replace);
// The same into a file made ready beforehand, which it closes.
void writePng(OutputFile& file, const std::uint32_t* rgb, int width, int height);

}  // namespace velmo
