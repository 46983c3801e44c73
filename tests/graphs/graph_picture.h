// Helpers for the graph tests: a simulated day as a course, pictures painted in memory and read
// back pixel by pixel, and the first bytes of a written file.
#pragma once

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "graphs/chart_frame.h"
#include "graphs/day_course.h"
#include "sim/simulated_machine.h"

namespace velmo::graphs::testing {

inline DayCourse simulatedDay(int type, int setting, int second, long long games) {
    std::ostringstream trace;
    const sim::DayPlan plan{games, false, &trace};
    sim::simulateMachine({type, setting, second}, plan);
    std::istringstream in(trace.str());
    return readDayCourse(in).course;
}

// A page painted into memory, to look at its pixels.
class Picture {
public:
    Picture(int width, int height, const std::function<void(cairo_t*)>& paint)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
        cairo_t* cr = cairo_create(surface_);
        paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    ~Picture() { cairo_surface_destroy(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // How far the pixel at (x, y) is from `colour`: 0 the same, about 1.7 black from white.
    double distance(int x, int y, Colour colour) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        const unsigned char* p = row + 4 * x;  // B, G, R, A on a little-endian machine
        const double r = p[2] / 255.0 - colour.r, g = p[1] / 255.0 - colour.g,
                     b = p[0] / 255.0 - colour.b;
        return std::sqrt(r * r + g * g + b * b);
    }

    // Whether a pixel within `reach` of (x, y) has nearly that colour.
    bool near(double x, double y, Colour colour, int reach = 2, double tolerance = 0.15) const {
        const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (inside(cx + dx, cy + dy) && distance(cx + dx, cy + dy, colour) < tolerance)
                    return true;
        return false;
    }

private:
    bool inside(int x, int y) const {
        return x >= 0 && y >= 0 && x < cairo_image_surface_get_width(surface_) &&
               y < cairo_image_surface_get_height(surface_);
    }
    cairo_surface_t* surface_;
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The width and height in a PNG's header.
inline std::pair<long, long> pngSize(const std::string& bytes) {
    auto word = [&](std::size_t at) {
        return (static_cast<long>(static_cast<unsigned char>(bytes.at(at))) << 24) |
               (static_cast<unsigned char>(bytes.at(at + 1)) << 16) |
               (static_cast<unsigned char>(bytes.at(at + 2)) << 8) |
               static_cast<unsigned char>(bytes.at(at + 3));
    };
    return {word(16), word(20)};
}

}  // namespace velmo::graphs::testing
