// A picture file drawn with Cairo: PNG, SVG or PDF by the file name's ending, written through the
// one writer of output files, so a failed drawing never leaves half a file.
#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/output_file.h"

namespace velmo::graphs {

enum class GraphFormat { png, svg, pdf };

// The format a file name asks for: ".png", ".svg" or ".pdf", in any case; none otherwise.
std::optional<GraphFormat> graphFormatOf(const std::string& path);

struct PageSize {
    double width = 0.0;  // pixels for PNG, points for SVG and PDF
    double height = 0.0;
};

using Painter = std::function<void(cairo_t*)>;

// Makes `file` ready for a picture at `path`, before a long run rather than after it: the empty
// string, or why it cannot be written.
[[nodiscard]] std::string openGraph(OutputFile& file, const std::string& path);

// Paints the page and writes it into `file`, made ready by openGraph, and closes it; the empty
// string when it worked, else the reason.
[[nodiscard]] std::string writeGraph(OutputFile& file, PageSize size, const Painter& paint);
// The same at `path`.
[[nodiscard]] std::string writeGraph(const std::string& path, PageSize size, const Painter& paint);

}  // namespace velmo::graphs
