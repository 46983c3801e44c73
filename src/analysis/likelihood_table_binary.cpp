// The binary form: a header (a mark, the version, the text's checksum, the payload's size and
// checksum) and the payload, every number little-endian at its full width in the order the text
// has them, so that a machine of either byte order reads the same file.
#include "analysis/likelihood_table_binary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace velmo::analysis {
namespace {

// Turns a likelihood table into one block of bytes and back. Writing fills one Writer with the
// payload, then puts a header in front that gives the payload's size and hash. Reading takes the
// header straight from the source and hands the same source to a Reader, which readSize, readCell
// and readMoments draw on field by field in the order the writer put them. Nothing in the payload
// names its fields, so a change to the order or width on one side needs the same change on the
// other.
constexpr std::string_view kMark = "VELMOLTB";
constexpr std::uint32_t kVersion = 1;
// The mark at 0, version at 8, a zero word at 12, the text's checksum at 16, the payload's size at
// 24 and its hash at 32: 40 bytes.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 8;

// Its own inverse, so the writer and the reader both call it. Doubles pass through an integer of
// their width, which keeps their bits exact.
template <class T>
T littleEndian(T value) {
    if constexpr (std::endian::native == std::endian::big) {
        using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
        U u = std::bit_cast<U>(value);
        if constexpr (sizeof(T) == 8)
            u = __builtin_bswap64(u);
        else
            u = __builtin_bswap32(u);
        return std::bit_cast<T>(u);
    }
    return value;
}

class Writer {
public:
    template <class T>
    void put(T value) {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8);
        value = littleEndian(value);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // The count, then four bytes a game. On a little-endian machine the vector's memory already
    // has the file's layout and goes in with one append.
    void putGames(const std::vector<std::int32_t>& games) {
        put(static_cast<std::uint32_t>(games.size()));
        if constexpr (std::endian::native == std::endian::little) {
            if (!games.empty())
                bytes_.append(reinterpret_cast<const char*>(games.data()), games.size() * 4);
        } else {
            for (std::int32_t g : games) put(g);
        }
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// The payload read from its source through one small buffer, used again for every piece, each
// piece added to the payload's checksum as it arrives; each take checked against the bytes the
// header says the payload has.
class Reader {
public:
    Reader(const BinarySource& source, std::uint64_t payloadBytes)
        : source_(source), payloadBytes_(payloadBytes), buffer_(kPiece) {}

    // False when the payload ends too soon, and for a double that is infinite or not a number,
    // which the text's reader refuses too.
    template <class T>
    bool take(T& value) {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8);
        if (!ensure(sizeof value)) return false;
        std::memcpy(&value, buffer_.data() + begin_, sizeof value);
        begin_ += sizeof value;
        consumed_ += sizeof value;
        value = littleEndian(value);
        if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
        return true;
    }

    // A list of game numbers as the text's reader takes them: rising, none past `dayGames`.
    bool takeGames(std::vector<std::int32_t>& games, long long dayGames) {
        std::uint32_t count = 0;
        // Checked before the resize, so a damaged count cannot ask for more memory than the day or
        // the payload allows. With 10 bytes left, 10 / 4 allows a count of 2 at most. The
        // subtraction cannot wrap, as consumed_ never passes read_, nor read_ payloadBytes_.
        if (!take(count) || count > dayGames || (payloadBytes_ - consumed_) / 4 < count)
            return false;
        games.resize(count);
        auto* into = reinterpret_cast<char*>(games.data());
        for (std::size_t left = std::size_t{count} * 4; left > 0;) {
            // A list can be longer than the buffer: 200000 games take 800000 bytes against 262144.
            // It is copied as bytes, so a number cut between two pieces still comes together in
            // place, and byte order is seen to after the whole list is in.
            if (begin_ == end_ && !ensure(1)) return false;
            const std::size_t n = std::min(left, end_ - begin_);
            std::memcpy(into, buffer_.data() + begin_, n);
            into += n;
            left -= n;
            begin_ += n;
            consumed_ += n;
        }
        // Starting from 0 makes the first game at least 1, and `<=` refuses repeats: 5, 5 fails at
        // the second.
        std::int32_t last = 0;
        for (std::int32_t& g : games) {
            g = littleEndian(g);
            if (g <= last || g > dayGames) return false;
            last = g;
        }
        return true;
    }

    // Every byte of the payload taken, the source at its end, and the checksum the header gives.
    bool wholeWith(std::uint64_t payloadHash) {
        // more() has to run before overrun_ is looked at: it gives 0 both at the end and for
        // surplus bytes, and the flag it sets tells the two apart.
        if (begin_ != end_ || consumed_ != payloadBytes_ || more() != 0 || overrun_) return false;
        return hash_.value() == payloadHash;
    }

private:
    static constexpr std::size_t kPiece = 256 * 1024;

    // At least `bytes` bytes in the buffer, reading more as needed.
    bool ensure(std::size_t bytes) {
        while (end_ - begin_ < bytes) {
            // The unread bytes slide to the front and the next piece lands behind them, which
            // joins a number cut in two: with 3 of 8 bytes left, they move to 0 to 2 and reading
            // goes on at 3. Callers ask for 8 bytes at most, so there is always room to read into.
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
            const std::size_t got = more();
            if (got == 0) return false;
        }
        return true;
    }

    // Reads the next piece after what the buffer holds: its size; 0 at the end of the source, or
    // when it holds more than the payload's size.
    std::size_t more() {
        if (overrun_) return 0;
        const std::size_t got = source_(buffer_.data() + end_, buffer_.size() - end_);
        if (got == 0) return 0;
        // Compared by subtraction, as read_ + got could wrap for a huge stated size. With 90 of
        // 100 bytes read, a piece of 11 is refused whole, neither hashed nor counted.
        if (got > payloadBytes_ - read_) {
            overrun_ = true;
            return 0;
        }
        hash_.add(std::string_view(buffer_.data() + end_, got));
        end_ += got;
        read_ += got;
        return got;
    }

    // Held by reference, so the source must outlive the reader.
    const BinarySource& source_;
    std::uint64_t payloadBytes_;
    std::vector<char> buffer_;
    // The unread bytes lie from begin_ up to end_; their number is always read_ - consumed_.
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t read_ = 0;  // never more than payloadBytes_
    bool overrun_ = false;    // the source held more than the payload
    TableHash hash_;
};

// No count of days is written: the reader expects size.machines of them, so cell.days must have
// exactly that many.
void writeCell(Writer& out, const CellDays& cell) {
    out.put(static_cast<std::uint32_t>(cell.cell.machineType));
    out.put(static_cast<std::uint32_t>(cell.cell.setting));
    out.put(static_cast<std::int64_t>(cell.bet));
    out.put(static_cast<std::int64_t>(cell.paid));
    for (const CountMoments& m : cell.moments) {
        out.put(std::uint32_t{m.measured ? 1u : 0u});
        for (double x : m.mean) out.put(x);
        for (const auto& row : m.covariance)
            for (double x : row) out.put(x);
    }
    for (const BonusDay& day : cell.days) {
        out.put(static_cast<std::int64_t>(day.games));
        out.putGames(day.bigGames);
        out.putGames(day.regularGames);
    }
}

// The fields stay unsigned or 64 bits wide until their ranges are checked, so narrowing to int
// cannot change them. The limit on machines also bounds the later resize of each cell's days.
bool readSize(Reader& in, TableSize& size) {
    std::uint32_t player = 0;
    std::uint32_t machines = 0;
    std::int64_t games = 0;
    if (!in.take(player) || !in.take(machines) || !in.take(games)) return false;
    // The sizes make-table accepts, as the text's reader has them.
    if (player >= std::size(sim::kPlayers) || machines < 2 || machines > 1000 || games < 1000 ||
        games > 200000)
        return false;
    size.player = sim::kPlayers[player];
    size.machines = static_cast<int>(machines);
    size.games = games;
    return true;
}

// The numbers follow even when the flag is 0, as the writer puts them in either case.
bool readMoments(Reader& in, CountMoments& m) {
    std::uint32_t measured = 0;
    if (!in.take(measured) || measured > 1) return false;
    m.measured = measured == 1;
    for (double& x : m.mean)
        if (!in.take(x)) return false;
    for (auto& row : m.covariance)
        for (double& x : row)
            if (!in.take(x)) return false;
    return true;
}

// Cell c must carry the type and setting of its place, as LikelihoodTable::cell finds cells by
// index: c = 7 must be type 2, setting 2.
bool readCell(Reader& in, int c, const TableSize& size, CellDays& cell) {
    std::uint32_t type = 0;
    std::uint32_t setting = 0;
    std::int64_t bet = 0;
    std::int64_t paid = 0;
    if (!in.take(type) || !in.take(setting) || !in.take(bet) || !in.take(paid) ||
        type != static_cast<std::uint32_t>(c / 6 + 1) ||
        setting != static_cast<std::uint32_t>(c % 6 + 1))
        return false;
    cell.cell = {static_cast<int>(type), static_cast<int>(setting)};
    cell.bet = bet;
    cell.paid = paid;
    for (CountMoments& m : cell.moments)
        if (!readMoments(in, m)) return false;
    cell.days.resize(static_cast<std::size_t>(size.machines));
    for (BonusDay& day : cell.days) {
        std::int64_t games = 0;
        // Checked before the lists, which take day.games as their upper limit.
        if (!in.take(games) || games < 1 || games > size.games) return false;
        day.games = games;
        if (!in.takeGames(day.bigGames, day.games) || !in.takeGames(day.regularGames, day.games))
            return false;
    }
    return true;
}

// The player must be in sim::kPlayers, as the loop has no other end. The file keeps the index, so
// reordering that array changes what existing files mean.
std::uint32_t playerIndex(sim::Player player) {
    std::uint32_t i = 0;
    while (sim::kPlayers[i] != player) ++i;
    return i;
}

}  // namespace

std::string likelihoodTableBinary(const LikelihoodTable& table, std::uint64_t textChecksum) {
    // Built first, because the header before it needs its size and hash.
    Writer payload;
    payload.put(playerIndex(table.size.player));
    payload.put(static_cast<std::uint32_t>(table.size.machines));
    payload.put(static_cast<std::int64_t>(table.size.games));
    for (const CellDays& cell : table.cells) writeCell(payload, cell);
    Writer out;
    out.bytes().append(kMark);
    out.put(kVersion);
    out.put(std::uint32_t{0});
    out.put(textChecksum);
    out.put(static_cast<std::uint64_t>(payload.bytes().size()));
    out.put(tableHash(payload.bytes()));
    out.bytes().append(payload.bytes());
    return std::move(out.bytes());
}

std::optional<BinaryTable> readLikelihoodTableBinary(const BinarySource& source) {
    std::array<char, kHeaderBytes> head{};
    // A source may give fewer bytes than asked for, so the header is gathered over as many calls
    // as it takes. Never asking past its end leaves the source at the payload's first byte for the
    // Reader.
    for (std::size_t got = 0, n = 1; got < head.size(); got += n)
        if ((n = source(head.data() + got, head.size() - got)) == 0) return std::nullopt;
    if (std::string_view(head.data(), kMark.size()) != kMark) return std::nullopt;
    const auto field = [&]<class T>(std::size_t at, T& value) {
        std::memcpy(&value, head.data() + at, sizeof value);
        value = littleEndian(value);
    };
    std::uint32_t version = 0;
    std::uint32_t reserved = 0;
    std::uint64_t madeFrom = 0;
    std::uint64_t payloadBytes = 0;
    std::uint64_t payloadHash = 0;
    field(8, version);
    field(12, reserved);
    field(16, madeFrom);
    field(24, payloadBytes);
    field(32, payloadHash);
    if (version != kVersion || reserved != 0) return std::nullopt;
    Reader in(source, payloadBytes);
    BinaryTable read;
    read.textChecksum = madeFrom;
    LikelihoodTable& table = read.table;
    if (!readSize(in, table.size)) return std::nullopt;
    table.cells.resize(18);
    for (int c = 0; c < 18; ++c)
        if (!readCell(in, c, table.size, table.cells[static_cast<std::size_t>(c)]))
            return std::nullopt;
    // Damage that leaves every value in range shows up here, so the table must not be handed out
    // earlier.
    if (!in.wholeWith(payloadHash)) return std::nullopt;
    return read;
}

std::optional<BinaryTable> readLikelihoodTableBinary(std::string_view bytes) {
    const BinarySource source = [&](char* into, std::size_t room) {
        const std::size_t n = std::min(room, bytes.size());
        if (n > 0) std::memcpy(into, bytes.data(), n);
        // `bytes` is this function's own copy of the view, and shortening it is how the source
        // keeps its place between calls.
        bytes.remove_prefix(n);
        return n;
    };
    return readLikelihoodTableBinary(source);
}

}  // namespace velmo::analysis
