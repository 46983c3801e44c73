// Cairo's three surfaces behind one call.
#include "graphs/graph_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace velmo::graphs {
namespace {

// `text` is a copy, lowered in place, while `ending` is compared as it stands and so must be given
// in lower case: "Day.PNG" matches ".png".
bool endsWith(std::string text, const std::string& ending) {
    // Without this the subtraction below would wrap for a text shorter than the ending, and
    // compare would throw.
    if (text.size() < ending.size()) return false;
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Cairo hands its output over piece by piece, with the OutputFile given as closure when the stream
// was set up. A refused write becomes an error status that Cairo keeps, so paintAndFinish sees it
// later.
cairo_status_t writeBytes(void* closure, const unsigned char* bytes, unsigned int size) {
    return static_cast<OutputFile*>(closure)->write(bytes, size) ? CAIRO_STATUS_SUCCESS
                                                                 : CAIRO_STATUS_WRITE_ERROR;
}

// An SVG or PDF surface holds a pointer to `file` and may write to it until it is destroyed, so
// the file must outlive the surface. A PNG surface is plain memory; its bytes reach the file only
// in paintAndFinish.
SurfacePtr openSurface(GraphFormat format, OutputFile& file, PageSize size) {
    switch (format) {
        case GraphFormat::png:
            return {cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                               static_cast<int>(std::lround(size.width)),
                                               static_cast<int>(std::lround(size.height))),
                    cairo_surface_destroy};
        case GraphFormat::svg:
            return {cairo_svg_surface_create_for_stream(writeBytes, &file, size.width, size.height),
                    cairo_surface_destroy};
        case GraphFormat::pdf: {
            SurfacePtr surface(
                cairo_pdf_surface_create_for_stream(writeBytes, &file, size.width, size.height),
                cairo_surface_destroy);
            // A fixed date, so the same day drawn twice gives the same bytes.
            cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                           "2000-01-01T00:00:00Z");
            cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                           "velmorantix");
            return surface;
        }
    }
    return {nullptr, cairo_surface_destroy};
}

std::string paintAndFinish(GraphFormat format, cairo_surface_t* surface, OutputFile& file,
                           const Painter& paint) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return cairo_status_to_string(cairo_surface_status(surface));
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    // Cairo keeps an error in the context once it has happened, so one look after painting is
    // enough; it must come before the context is destroyed.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    if (drawn != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(drawn);
    if (format == GraphFormat::png) {
        const cairo_status_t written =
            cairo_surface_write_to_png_stream(surface, writeBytes, &file);
        if (written != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(written);
    }
    // Finishing makes an SVG or PDF surface write out what it still holds, so the status is read
    // after it to catch a write that fails this late.
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    return finished == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(finished);
}

constexpr const char* kFormats = "the file name must end in .png, .svg or .pdf";

}  // namespace

std::optional<GraphFormat> graphFormatOf(const std::string& path) {
    if (endsWith(path, ".png")) return GraphFormat::png;
    if (endsWith(path, ".svg")) return GraphFormat::svg;
    if (endsWith(path, ".pdf")) return GraphFormat::pdf;
    return std::nullopt;
}

std::string openGraph(OutputFile& file, const std::string& path) {
    // An unsupported ending is refused before the file is touched.
    if (!graphFormatOf(path)) return kFormats;
    return file.open(path);
}

std::string writeGraph(OutputFile& file, PageSize size, const Painter& paint) {
    const auto format = graphFormatOf(file.path());
    if (!format || !file.isOpen()) {
        file.discard();
        return kFormats;
    }
    std::string error;
    {
        // The inner block destroys the surface, and with it ends any late output, before the file
        // is discarded or closed below.
        SurfacePtr surface = openSurface(*format, file, size);
        error = paintAndFinish(*format, surface.get(), file, paint);
    }
    // A drawing error while the file itself is sound: the half-made picture is dropped and Cairo's
    // reason returned.
    if (!error.empty() && !file.failed()) {
        file.discard();
        return error;
    }
    // A write that failed is told by its own reason (a full disk), not Cairo's.
    const std::string closed = file.close();
    return closed.empty() ? error : closed;
}

std::string writeGraph(const std::string& path, PageSize size, const Painter& paint) {
    OutputFile file;
    if (const std::string problem = openGraph(file, path); !problem.empty()) return problem;
    return writeGraph(file, size, paint);
}

}  // namespace velmo::graphs
