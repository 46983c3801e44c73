// The table's text form. The reader is a cursor over the bytes that takes a word at a time and
// converts numbers with std::from_chars, and the lists of bonus games with a loop of its own:
// the cached table is 3.5 MB, nearly all whole numbers, read on every estimate, and a stream's
// locale-aware extraction took most of the answer's time. It reads exactly the values the
// writer's digits stand for.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>
#include <type_traits>

#include "analysis/likelihood_table.h"

namespace velmo::analysis {
namespace {

constexpr std::string_view kHeader = "velmorantix likelihoods 2";

void writeGames(std::ostream& out, const char* name, const std::vector<std::int32_t>& games) {
    out << name << " " << games.size();
    for (std::int32_t g : games) out << " " << g;
    out << "\n";
}

// The words of the text, separated by white space as a stream's extraction sees it. The text
// comes in pieces of whole lines, so that no word is cut between two, and each piece is added
// to the checksum whole as it arrives.
class Words {
public:
    explicit Words(const TextPieces& more) : more_(more) { nextPiece(); }

    // The first line, passed.
    std::string_view firstLine() {
        const std::string_view line = text_.substr(0, std::min(text_.find('\n'), text_.size()));
        at_ = line.size();
        return line;
    }

    std::string_view next() {
        skipSpace();
        const std::size_t first = at_;
        while (at_ < text_.size() && !isSpace(text_[at_])) ++at_;
        return text_.substr(first, at_ - first);
    }

    // The checksum of the whole text: the pieces given and the rest.
    std::uint64_t checksumOfAll() {
        while (nextPiece()) {
        }
        return hash_.value();
    }

    bool word(std::string_view expected) { return next() == expected; }

    // The next word when it is a number of T and nothing else: no sign '+', no infinity, no
    // "nan", no value out of T's range. Converted where it lies, and it must end at white
    // space or at the end of the text, so the word is read once.
    template <class T>
    bool number(T& value) {
        skipSpace();
        const char* first = text_.data() + at_;
        const char* end = text_.data() + text_.size();
        const auto [stop, error] = std::from_chars(first, end, value);
        if (error != std::errc() || (stop != end && !isSpace(*stop))) return false;
        at_ = static_cast<std::size_t>(stop - text_.data());
        if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
        return true;
    }

    // A list of game numbers, each digits alone and at most 9 of them, rising and none past
    // `dayGames`. The lists are nearly all of the text: numbers of up to 7 digits one space
    // apart are read in a run, each from one 8-byte word; the rest a digit at a time.
    bool games(std::vector<std::int32_t>& out, long long dayGames) {
        std::int32_t last = 0;
        const auto take = [&](std::int32_t n, std::size_t i) {
            if (n <= last || n > dayGames) return false;
            out[i] = last = n;
            return true;
        };
        for (std::size_t i = 0; i < out.size();) {
            skipSpace();
            const char* p = text_.data() + at_;
            const char* const end = text_.data() + text_.size();
            std::int32_t n = 0;
            for (int passed = 0; i < out.size() && end - p >= 8 && (passed = shortNumber(p, n));) {
                if (!take(n, i++)) return false;
                p += passed;
            }
            at_ = static_cast<std::size_t>(p - text_.data());
            if (i == out.size()) break;
            skipSpace();
            if (!longNumber(n) || !take(n, i++)) return false;
        }
        return true;
    }

    bool atEnd() { return next().empty(); }

private:
    // A space, or one of \t \n \v \f \r.
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // 1 to 7 digits and a white space, all within the 8 bytes at `p`, converted together: the
    // digits' bytes, less '0', moved to the top of the word, then summed in pairs, fours and
    // eights. The bytes passed: the digits, and the space after them when it is one (the
    // white space is seen in the word, not loaded again, as the next number's place waits on
    // it); 0 when the word holds no such number.
    static int shortNumber(const char* p, std::int32_t& value) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        // A byte not 0x30 to 0x39 marks itself; a carry from a byte above 0xf9 can mark only
        // bytes after a marked one.
        const std::uint64_t notDigit = ((w & 0xf0 * kOnes) ^ 0x30 * kOnes) |
                                       (((w + 0x06 * kOnes) & 0xf0 * kOnes) ^ 0x30 * kOnes);
        const int digits = std::countr_zero(notDigit) / 8;
        if (digits == 0 || digits == 8) return 0;
        const char after = static_cast<char>(w >> (8 * digits));
        if (!isSpace(after)) return 0;
        std::uint64_t d = (w - 0x30 * kOnes) << (8 * (8 - digits));
        d = (d * 10 + (d >> 8)) & 0x00ff00ff00ff00ffULL;
        d = (d * 100 + (d >> 16)) & 0x0000ffff0000ffffULL;
        d = (d * 10000 + (d >> 32)) & 0xffffffffULL;
        value = static_cast<std::int32_t>(d);
        return digits + (after == ' ' ? 1 : 0);
    }

    // Digits alone, at most 9 of them, ending at white space or the end of the text.
    bool longNumber(std::int32_t& value) {
        const char* first = text_.data() + at_;
        const char* end = text_.data() + text_.size();
        const char* stop = first + std::min<std::ptrdiff_t>(end - first, 9);
        const char* p = first;
        std::int32_t n = 0;
        for (; p != stop && static_cast<unsigned char>(*p - '0') < 10; ++p) n = n * 10 + (*p - '0');
        if (p == first || (p != end && !isSpace(*p))) return false;
        at_ = static_cast<std::size_t>(p - text_.data());
        value = n;
        return true;
    }

    void skipSpace() {
        do
            while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
        while (at_ == text_.size() && nextPiece());
    }

    bool nextPiece() {
        text_ = more_();
        at_ = 0;
        hash_.add(text_);
        return !text_.empty();
    }

    const TextPieces& more_;
    std::string_view text_;
    std::size_t at_ = 0;
    TableHash hash_;
};

bool readGames(Words& in, std::string_view name, std::vector<std::int32_t>& games,
               long long dayGames) {
    std::size_t count = 0;
    if (!in.word(name) || !in.number(count) || count > static_cast<std::size_t>(dayGames))
        return false;
    games.resize(count);
    return in.games(games, dayGames);
}

bool readSize(Words& in, TableSize& size) {
    // Kept as its own string: the next word may be in the next piece, and the piece this one
    // lies in gone.
    std::string player;
    if (!in.word("player") || (player = in.next()).empty() || !in.word("machines") ||
        !in.number(size.machines) || !in.word("games") || !in.number(size.games))
        return false;
    const auto named = sim::playerNamed(player);
    // The sizes make-table accepts, so a damaged file cannot ask for any amount of memory.
    if (!named || size.machines < 2 || size.machines > 1000 || size.games < 1000 ||
        size.games > 200000)
        return false;
    size.player = *named;
    return true;
}

bool readMoments(Words& in, CountMoments& m) {
    int measured = 0;
    if (!in.word("moments") || !in.number(measured)) return false;
    m.measured = measured == 1;
    for (double& x : m.mean)
        if (!in.number(x)) return false;
    for (auto& row : m.covariance)
        for (double& x : row)
            if (!in.number(x)) return false;
    return true;
}

bool readCell(Words& in, int c, const TableSize& size, CellDays& cell) {
    if (!in.word("cell") || !in.number(cell.cell.machineType) || !in.number(cell.cell.setting) ||
        !in.number(cell.bet) || !in.number(cell.paid) || cell.cell.machineType != c / 6 + 1 ||
        cell.cell.setting != c % 6 + 1)
        return false;
    for (CountMoments& m : cell.moments)
        if (!readMoments(in, m)) return false;
    cell.days.resize(static_cast<std::size_t>(size.machines));
    for (BonusDay& day : cell.days) {
        if (!in.word("day") || !in.number(day.games) || day.games < 1 || day.games > size.games)
            return false;
        if (!readGames(in, "big", day.bigGames, day.games) ||
            !readGames(in, "regular", day.regularGames, day.games))
            return false;
    }
    return true;
}

}  // namespace

std::string likelihoodTableText(const LikelihoodTable& table) {
    std::ostringstream out;
    out.precision(17);
    out << kHeader << "\nplayer " << sim::playerName(table.size.player) << " machines "
        << table.size.machines << " games " << table.size.games << "\n";
    for (const CellDays& cell : table.cells) {
        out << "cell " << cell.cell.machineType << " " << cell.cell.setting << " " << cell.bet
            << " " << cell.paid << "\n";
        for (const CountMoments& m : cell.moments) {
            out << "moments " << (m.measured ? 1 : 0);
            for (double x : m.mean) out << " " << x;
            for (const auto& row : m.covariance)
                for (double x : row) out << " " << x;
            out << "\n";
        }
        for (const BonusDay& day : cell.days) {
            out << "day " << day.games << "\n";
            writeGames(out, "big", day.bigGames);
            writeGames(out, "regular", day.regularGames);
        }
    }
    out << "end\n";
    return std::move(out).str();
}

namespace {

std::optional<LikelihoodTable> readTable(Words& in) {
    if (in.firstLine() != kHeader) return std::nullopt;
    LikelihoodTable table;
    if (!readSize(in, table.size)) return std::nullopt;
    table.cells.resize(18);
    for (int c = 0; c < 18; ++c)
        if (!readCell(in, c, table.size, table.cells[static_cast<std::size_t>(c)]))
            return std::nullopt;
    if (!in.word("end") || !in.atEnd()) return std::nullopt;
    return table;
}

}  // namespace

std::optional<LikelihoodTable> parseLikelihoodTableText(const TextPieces& more,
                                                        std::uint64_t* checksum) {
    Words in(more);
    auto table = readTable(in);
    if (checksum) *checksum = in.checksumOfAll();
    return table;
}

std::optional<LikelihoodTable> parseLikelihoodTableText(std::string_view text,
                                                        std::uint64_t* checksum) {
    bool given = false;
    const TextPieces whole = [&] {
        const bool first = !given;
        given = true;
        return first ? text : std::string_view();
    };
    return parseLikelihoodTableText(whole, checksum);
}

}  // namespace velmo::analysis
