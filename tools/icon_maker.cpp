// icon_maker: the program's icon for the desktop, drawn from the game's own artwork. The reel's
// red symbol 1, in its colour on the black of the reel window inside a white frame, made at
// each size a desktop's icon theme asks for: icon_maker FOLDER writes
// FOLDER/NxN/apps/velmorantix.png.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "core/constant_tables.h"
#include "core/game_state.h"
#include "display/glyph_artwork.h"
#include "host_output/compositor.h"
#include "png/png_writer.h"

namespace velmo {
namespace {

constexpr int kCanvas = 48;  // the picture drawn, in the screen's own pixels
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kSymbol = 1;

struct Picture {
    int size;
    std::vector<std::uint32_t> rgb;
};

// Prints a row of the symbol's two-byte glyph codes (spaces leave the background) at `top`.
void drawRow(Picture& canvas, const std::string& row, int top, std::uint32_t colour) {
    const UserGlyphTable& glyphs = gameGlyphs();
    const int left = (kCanvas - static_cast<int>(row.size()) * 8) / 2;
    for (std::size_t at = 0; at < row.size();) {
        if (row[at] == ' ') {
            ++at;
            continue;
        }
        const auto code = static_cast<std::uint16_t>((static_cast<std::uint8_t>(row[at]) << 8) |
                                                     static_cast<std::uint8_t>(row[at + 1]));
        const GlyphRows* shape = glyphs.find(code);
        const int x0 = left + static_cast<int>(at) * 8;
        for (int y = 0; shape && y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if ((*shape)[static_cast<std::size_t>(y)] & (0x8000 >> x)) {
                    canvas.rgb[static_cast<std::size_t>((top + y) * kCanvas + x0 + x)] = colour;
                }
            }
        }
        at += 2;
    }
}

Picture drawSymbol() {
    GameState g;
    fillSymbolGlyphs(g);
    Picture canvas{kCanvas, std::vector<std::uint32_t>(kCanvas * kCanvas, 0)};
    for (int i = 1; i < kCanvas - 1; ++i) {
        for (const int at : {1 * kCanvas + i, (kCanvas - 2) * kCanvas + i, i * kCanvas + 1,
                             i * kCanvas + kCanvas - 2}) {
            canvas.rgb[static_cast<std::size_t>(at)] = colourRgb(7);
        }
    }
    const std::uint32_t colour = colourRgb(g.SymbolColour[kSymbol]);
    drawRow(canvas, g.SymbolTopRow[kSymbol], 8, colour);
    drawRow(canvas, g.SymbolBottomRow[kSymbol], 24, colour);
    return canvas;
}

// Each pixel of the new size takes the average of the canvas pixels under it, each weighted by
// how much of it is covered: sharp at whole multiples, smooth at the sizes in between.
Picture resized(const Picture& from, int size) {
    Picture to{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size * size))};
    const double scale = static_cast<double>(from.size) / size;
    auto overlap = [](double a0, double a1, int b) {
        return std::max(0.0, std::min(a1, b + 1.0) - std::max(a0, static_cast<double>(b)));
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double x0 = x * scale, x1 = (x + 1) * scale, y0 = y * scale, y1 = (y + 1) * scale;
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int sy = static_cast<int>(y0); sy < std::min(from.size, static_cast<int>(y1) + 1);
                 ++sy) {
                for (int sx = static_cast<int>(x0);
                     sx < std::min(from.size, static_cast<int>(x1) + 1); ++sx) {
                    const double w = overlap(x0, x1, sx) * overlap(y0, y1, sy);
                    const std::uint32_t p = from.rgb[static_cast<std::size_t>(sy * from.size + sx)];
                    for (int c = 0; c < 3; ++c) sum[c] += w * ((p >> (16 - 8 * c)) & 0xFF);
                    weight += w;
                }
            }
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) {
                pixel |= static_cast<std::uint32_t>(sum[c] / weight + 0.5) << (16 - 8 * c);
            }
            to.rgb[static_cast<std::size_t>(y * size + x)] = pixel;
        }
    }
    return to;
}

}  // namespace
}  // namespace velmo

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: icon_maker FOLDER\n";
        return 2;
    }
    try {
        const velmo::Picture symbol = velmo::drawSymbol();
        for (const int size : velmo::kSizes) {
            const auto folder = std::filesystem::path(argv[1]) /
                                (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            std::filesystem::create_directories(folder);
            const velmo::Picture icon = velmo::resized(symbol, size);
            velmo::writePng(folder / "velmorantix.png", icon.rgb.data(), size, size);
        }
    } catch (const std::exception& error) {
        std::cerr << "icon_maker: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
