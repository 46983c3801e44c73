// Loading the Shinonome bitmap fonts through FreeType into glyph tables.
#include "shinonome_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <memory>
#include <string>
#include <string_view>

namespace velmo {
namespace {

// Builds the half-width and full-width glyph tables from two bitmap font files, with FreeType
// reading and rendering them. Constructing a BitmapFont checks the file, selects its character map
// and 16-pixel size, then notes the ascent; render relies on all of that being done. For each code
// render loads the glyph into the face's slot, and place copies its ink into a 16-row cell. A
// missing file or a failed check leaves as a FontError, so the caller gets no half-filled tables.
constexpr int kCellRows = 16;
constexpr int kJisSide = FontTables::kJisSide;
const GlyphRows kBlank{};

std::string packageHint() {
    return " Install the Debian package xfonts-shinonome (apt-get install xfonts-shinonome).";
}

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

Library openLibrary() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw FontError("FreeType could not be started.");
    return Library(library);
}

// One bitmap font file with its native character set selected and its 16-pixel size chosen.
class BitmapFont {
public:
    BitmapFont(FT_Library library, const std::filesystem::path& file, std::string_view charset)
        : file_(file) {
        // The overload with an error code does not throw, so a path that cannot be examined also
        // ends in the FontError below and not in a filesystem exception.
        if (std::error_code ignored; !std::filesystem::exists(file, ignored)) {
            throw FontError("The font file " + file.string() + " is missing." + packageHint());
        }
        FT_Face face = nullptr;
        const FT_Error error = FT_New_Face(library, file.c_str(), 0, &face);
        if (error != 0) fail("FreeType error " + std::to_string(error));
        // Owned before the checks below: if one of them throws, the destruction of face_ closes
        // the face.
        face_.reset(face);
        checkCharset(charset);
        selectCellSize();
        // FreeType gives the ascender in 64ths of a pixel; adding 32 before the shift rounds to
        // the nearest whole one, so 896 becomes (896 + 32) >> 6 = 14. The metrics are those of the
        // selected size, so selectCellSize has to come first.
        ascent_ = static_cast<int>((face_->size->metrics.ascender + 32) >> 6);
    }

    // The glyph of a native code, width pixels wide from bit 15 down, its baseline where the
    // font's ascent puts it in the 16-row cell; blank when the font has no such glyph.
    GlyphRows render(FT_ULong code, int width) const {
        // Index 0 is FreeType's "no such glyph"; loading it would put the font's default glyph in
        // the table.
        const FT_UInt index = FT_Get_Char_Index(face_.get(), code);
        if (index == 0) return kBlank;
        if (FT_Load_Glyph(face_.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
            fail("glyph " + std::to_string(code) + " cannot be loaded");
        }
        // The slot belongs to the face and is overwritten by the next load, so its ink is copied
        // out at once.
        return place(*face_->glyph, width);
    }

private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw FontError("The font file " + file_.string() +
                        " cannot be read as a 16-dot Japanese bitmap font (" + reason + ")." +
                        packageHint());
    }

    void checkCharset(std::string_view charset) {
        const char* encoding = nullptr;
        const char* registry = nullptr;
        // The registry is matched by its beginning, so a revision suffix is accepted:
        // "JISX0208.1990" passes for "JISX0208".
        if (FT_Get_BDF_Charset_ID(face_.get(), &encoding, &registry) != 0 || registry == nullptr ||
            !std::string_view(registry).starts_with(charset) || face_->num_charmaps < 1) {
            fail("it is not a " + std::string(charset) + " font");
        }
        // The font's only character map is its native encoding: the JIS codes themselves.
        FT_Set_Charmap(face_.get(), face_->charmaps[0]);
    }

    void selectCellSize() {
        // A size that matches but cannot be selected is passed over, and the search goes on; only
        // when none is left does the font fail.
        for (int i = 0; i < face_->num_fixed_sizes; ++i) {
            if (face_->available_sizes[i].height == kCellRows &&
                FT_Select_Size(face_.get(), i) == 0) {
                return;
            }
        }
        fail("it has no 16-pixel size");
    }

    static bool inked(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
        const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
        // A negative pitch means the rows are stored from the bottom up, so row 0 of the picture
        // is the last one in memory.
        const unsigned line = bitmap.pitch < 0 ? bitmap.rows - 1 - y : y;
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(line) * pitch;
        // One bit a pixel, leftmost in the highest bit: x = 10 is read from byte 1, shifted right
        // by 5. Other modes are read as a byte a pixel, inked from 128 up.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] >> (7 - x % 8)) & 1;
        return row[x] >= 128;
    }

    GlyphRows place(const FT_GlyphSlotRec& slot, int width) const {
        GlyphRows rows{};
        const FT_Bitmap& bitmap = slot.bitmap;
        // bitmap_top is the height of the bitmap's top row above the baseline: with an ascent of
        // 14 and a bitmap_top of 12, the ink starts in cell row 2.
        const int top = ascent_ - slot.bitmap_top;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            const int row = top + static_cast<int>(y);
            if (row < 0 || row >= kCellRows) continue;
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const int column = slot.bitmap_left + static_cast<int>(x);
                // Ink outside the cell is cut off, which also keeps the row index and the shift
                // below in range; width must not exceed 16.
                if (column < 0 || column >= width || !inked(bitmap, x, y)) continue;
                // Column 0 is bit 15 and column 7 is 0x0100, so an 8-pixel glyph fills only the
                // high byte of its row.
                rows[row] |= static_cast<std::uint16_t>(0x8000u >> column);
            }
        }
        return rows;
    }

    std::filesystem::path file_;
    Face face_;
    int ascent_ = 0;
};

bool isHalfWidthCharacter(int code) {
    return (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

}  // namespace

FontTables readShinonomeFonts(const std::filesystem::path& directory) {
    // Declared before the fonts so that it is destroyed after them: closing the library also frees
    // its faces, and closing a face after that would free it twice.
    const Library library = openLibrary();
    const BitmapFont half(library.get(), directory / ShinonomeFiles::kHalfWidthFile, "JISX0201");
    const BitmapFont full(library.get(), directory / ShinonomeFiles::kFullWidthFile, "JISX0208");
    FontTables tables;
    for (int code = 0; code < 256; ++code) {
        if (isHalfWidthCharacter(code)) tables.halfWidth[code] = half.render(code, 8);
    }
    for (int row = 0; row < kJisSide; ++row) {
        for (int cell = 0; cell < kJisSide; ++cell) {
            // Both JIS bytes start at 0x21, and the table is stored row after row: row 15, cell 0
            // is code 0x3021 and lands at index 15 * kJisSide.
            const FT_ULong jis = (0x21 + row) << 8 | (0x21 + cell);
            tables.fullWidth[row * kJisSide + cell] = full.render(jis, 16);
        }
    }
    return tables;
}

}  // namespace velmo
