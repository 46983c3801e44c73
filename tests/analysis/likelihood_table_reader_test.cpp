// The table's reader against the stream reader it replaced: kept here as the yardstick, it reads
// with the standard streams' extraction. Both must give the same table, value for value and bit
// for bit, on the committed fuzz seed and on freshly made tables, and the fast reader refuses
// whatever the stream reader refuses.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "analysis/likelihood_table.h"

namespace velmo::analysis {
namespace {

bool streamGames(std::istream& in, const char* name, std::vector<std::int32_t>& games,
                 long long dayGames) {
    std::string word;
    std::size_t count = 0;
    if (!(in >> word >> count) || word != name || count > static_cast<std::size_t>(dayGames))
        return false;
    games.resize(count);
    std::int32_t last = 0;
    for (std::int32_t& g : games) {
        if (!(in >> g) || g <= last || g > dayGames) return false;
        last = g;
    }
    return true;
}

// The text above the checksum line, read as the program read it before.
std::optional<LikelihoodTable> streamRead(const std::string& text) {
    std::istringstream in(text);
    LikelihoodTable table;
    std::string line, word, player;
    if (!std::getline(in, line) || line != "velmorantix likelihoods 2") return std::nullopt;
    if (!(in >> word >> player >> word >> table.size.machines >> word >> table.size.games))
        return std::nullopt;
    const auto named = sim::playerNamed(player);
    if (!named || table.size.machines < 2 || table.size.machines > 1000 ||
        table.size.games < 1000 || table.size.games > 200000)
        return std::nullopt;
    table.size.player = *named;
    for (int c = 0; c < 18; ++c) {
        CellDays cell;
        if (!(in >> word >> cell.cell.machineType >> cell.cell.setting >> cell.bet >> cell.paid) ||
            word != "cell" || cell.cell.machineType != c / 6 + 1 || cell.cell.setting != c % 6 + 1)
            return std::nullopt;
        for (CountMoments& m : cell.moments) {
            int measured = 0;
            if (!(in >> word >> measured) || word != "moments") return std::nullopt;
            m.measured = measured == 1;
            for (double& x : m.mean) in >> x;
            for (auto& row : m.covariance)
                for (double& x : row) in >> x;
        }
        for (int m = 0; m < table.size.machines; ++m) {
            BonusDay day;
            if (!(in >> word >> day.games) || word != "day" || day.games < 1 ||
                day.games > table.size.games)
                return std::nullopt;
            if (!streamGames(in, "big", day.bigGames, day.games) ||
                !streamGames(in, "regular", day.regularGames, day.games))
                return std::nullopt;
            cell.days.push_back(std::move(day));
        }
        table.cells.push_back(std::move(cell));
    }
    if (!(in >> word) || word != "end" || in >> word) return std::nullopt;
    return table;
}

// Bit for bit: 0.1 and the nearest other double differ in the last bit alone.
void expectSameMoments(const CountMoments& a, const CountMoments& b, const std::string& where) {
    EXPECT_EQ(a.measured, b.measured) << where;
    for (int i = 0; i < kCounts; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.mean[i]), std::bit_cast<std::uint64_t>(b.mean[i]))
            << where << " mean " << i;
        for (int j = 0; j < kCounts; ++j)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a.covariance[i][j]),
                      std::bit_cast<std::uint64_t>(b.covariance[i][j]))
                << where << " covariance " << i << " " << j;
    }
}

void expectSameTables(const LikelihoodTable& a, const LikelihoodTable& b) {
    EXPECT_EQ(a.size.player, b.size.player);
    EXPECT_EQ(a.size.machines, b.size.machines);
    EXPECT_EQ(a.size.games, b.size.games);
    ASSERT_EQ(a.cells.size(), b.cells.size());
    for (std::size_t c = 0; c < a.cells.size(); ++c) {
        const CellDays& x = a.cells[c];
        const CellDays& y = b.cells[c];
        const std::string where = "cell " + std::to_string(c);
        EXPECT_EQ(x.cell.machineType, y.cell.machineType) << where;
        EXPECT_EQ(x.cell.setting, y.cell.setting) << where;
        EXPECT_EQ(x.bet, y.bet) << where;
        EXPECT_EQ(x.paid, y.paid) << where;
        for (std::size_t l = 0; l < x.moments.size(); ++l)
            expectSameMoments(x.moments[l], y.moments[l], where + " length " + std::to_string(l));
        ASSERT_EQ(x.days.size(), y.days.size()) << where;
        for (std::size_t d = 0; d < x.days.size(); ++d) {
            EXPECT_EQ(x.days[d].games, y.days[d].games) << where << " day " << d;
            EXPECT_EQ(x.days[d].bigGames, y.days[d].bigGames) << where << " day " << d;
            EXPECT_EQ(x.days[d].regularGames, y.days[d].regularGames) << where << " day " << d;
        }
    }
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string textAboveChecksum(const std::string& file) {
    const std::size_t checksum = file.rfind("checksum ");
    EXPECT_NE(checksum, std::string::npos);
    return file.substr(0, checksum);
}

// Through the program's reader, checksum line and all, and through the stream reader.
void expectBothReadTheSame(const std::string& file) {
    std::istringstream in(file);
    std::string why;
    const auto fast = readLikelihoodTable(in, &why);
    ASSERT_TRUE(fast) << why;
    const auto old = streamRead(textAboveChecksum(file));
    ASSERT_TRUE(old);
    expectSameTables(*fast, *old);
}

TEST(LikelihoodTableReaderTest, ReadsTheFuzzSeedAsTheStreamReaderDid) {
    std::ifstream in(VELMO_SOURCE_DIR "/fuzz/corpus/likelihood_table/small.txt", std::ios::binary);
    ASSERT_TRUE(in);
    expectBothReadTheSame({std::istreambuf_iterator<char>(in), {}});
}

TEST(LikelihoodTableReaderTest, ReadsFreshTablesAsTheStreamReaderDid) {
    for (const TableSize size :
         {TableSize{sim::Player::demo, 3, 3000}, TableSize{sim::Player::manual, 2, 1000}}) {
        std::ostringstream file;
        writeLikelihoodTable(file, makeLikelihoodTable(size, 2));
        expectBothReadTheSame(file.str());
    }
}

std::string withChecksum(const std::string& text) {
    char line[40];
    std::snprintf(line, sizeof line, "checksum %016llx\n",
                  static_cast<unsigned long long>(tableHash(text)));
    return text + line;
}

// The reader takes the file in pieces of a quarter of a megabyte: tables that span several,
// with a line longer than a piece, read as the stream reader read them, and a checksum line
// with anything after it is refused however far the file goes on.
TEST(LikelihoodTableReaderTest, ReadsALargeFileInPiecesAsTheStreamReaderDid) {
    const std::string text =
        likelihoodTableText(makeLikelihoodTable({sim::Player::demo, 2, 1000}, 2));
    const std::size_t big = text.find("\nbig ") + 4;
    const std::size_t firstLineEnd = text.find('\n');
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"words far apart", text.substr(0, firstLineEnd) +
                                replacedAll(text.substr(firstLineEnd), " ", std::string(100, ' '))},
        {"a line longer than a piece", std::string(text).insert(big, std::string(600 * 1024, ' '))},
    };
    for (const auto& [kind, large] : cases) {
        ASSERT_GT(large.size(), 512u * 1024) << kind;
        SCOPED_TRACE(kind);
        expectBothReadTheSame(withChecksum(large));
        for (const std::string& after :
             {std::string("\n"), std::string("x"), std::string(300 * 1024, 'x')}) {
            std::istringstream in(withChecksum(large) + after);
            std::string why;
            EXPECT_FALSE(readLikelihoodTable(in, &why)) << after.size() << " bytes after";
            EXPECT_EQ(why, " does not match its checksum");
        }
    }
}

// Texts the stream reader refused, or read otherwise: the fast reader refuses them too.
TEST(LikelihoodTableReaderTest, RefusesWhatTheStreamReaderRefuses) {
    std::ostringstream file;
    writeLikelihoodTable(file, makeLikelihoodTable({sim::Player::demo, 2, 1000}, 2));
    const std::string text = textAboveChecksum(file.str());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return changed.replace(at, from.size(), to);
    };
    const std::size_t firstBig = text.find("\nbig ") + 1;
    const std::string bigLine = text.substr(firstBig, text.find('\n', firstBig) - firstBig);
    const std::string firstMoment = text.substr(text.find("moments 1 ") + 10, 8);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a text cut short", text.substr(0, text.size() / 2)},
        {"no end", replaced("end\n", "")},
        {"words after the end", text + "more\n"},
        {"another header", replaced("likelihoods 2", "likelihoods 3")},
        {"a player no one plays", replaced("player demo", "player robot")},
        {"too many machines", replaced("machines 2", "machines 1001")},
        {"cells out of order", replaced("cell 1 1", "cell 1 2")},
        {"a day longer than the table's", replaced("day 1000", "day 1001")},
        {"a day of no games", replaced("day 1000", "day 0")},
        {"more games than the count says", replaced(bigLine, bigLine + " 1000")},
        {"a game past the day", replaced(bigLine, bigLine.substr(0, 4) + "1 1001")},
        {"a count that is no number", replaced("day 1000", "day 1000x")},
        {"a rate that is no number", replaced(firstMoment, "nan")},
        {"a rate past a double's range", replaced(firstMoment, "1e999")},
        {"a count past a long's range", replaced("cell 1 1 ", "cell 1 1 99999999999999999999 ")},
    };
    for (const auto& [kind, changed] : cases) {
        EXPECT_FALSE(streamRead(changed)) << kind << ": the stream reader read it";
        EXPECT_FALSE(parseLikelihoodTableText(changed)) << kind;
    }
}

// The lists of games in every shape a number can take around the eight bytes read at once:
// one space or other white space between games, leading zeros up to the nine digits read,
// and bytes after a number that are no white space, which the stream reader refused as well.
TEST(LikelihoodTableReaderTest, ReadsGameListsAsTheStreamReaderDid) {
    const std::string text =
        likelihoodTableText(makeLikelihoodTable({sim::Player::demo, 2, 5000}, 2));
    const std::size_t firstBig = text.find("\nbig ") + 1;
    const std::string bigLine = text.substr(firstBig, text.find('\n', firstBig) - firstBig);
    const std::size_t listAt = bigLine.find(' ', 4) + 1;
    const std::string head = bigLine.substr(0, listAt);
    const std::string list = bigLine.substr(listAt);
    const std::string first = list.substr(0, list.find(' '));
    const std::size_t secondEnd = list.find(' ', first.size() + 1);
    const std::string second = list.substr(first.size() + 1, secondEnd - first.size() - 1);
    ASSERT_GT(replacedAll(list, " ", "").size(), 8u) << "a list longer than a word: " << bigLine;
    const auto withList = [&](const std::string& changed) {
        return std::string(text).replace(firstBig, bigLine.size(), head + changed);
    };
    const auto withFirst = [&](const std::string& changed) {
        return withList(changed + list.substr(first.size()));
    };
    const std::vector<std::pair<const char*, std::string>> read = {
        {"tabs between games", withList(replacedAll(list, " ", "\t"))},
        {"several spaces between games", withList(replacedAll(list, " ", "   "))},
        {"a list over several lines", withList(replacedAll(list, " ", "\n"))},
        {"a leading zero", withFirst("0" + first)},
        {"eight digits", withFirst(std::string(8 - first.size(), '0') + first)},
        {"nine digits", withFirst(std::string(9 - first.size(), '0') + first)},
        {"every game of seven digits", withList("000" + replacedAll(list, " ", " 000"))},
    };
    for (const auto& [kind, changed] : read) {
        SCOPED_TRACE(kind);
        expectBothReadTheSame(withChecksum(changed));
    }
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"a letter after a game", withFirst(first + "x")},
        {"a colon after a game", withFirst(first + ":")},
        {"a slash after a game", withFirst(first + "/")},
        {"a byte past 0xf9 after a game", withFirst(first + "\xfa")},
        {"a byte 0xff after a game", withFirst(first + "\xff")},
        {"a number past an int's range", withFirst("99999999999")},
        {"game 0", withFirst("0")},
        {"games out of order", withList(second + " " + first + list.substr(secondEnd))},
        {"a list cut short at the text's end", text.substr(0, firstBig) + head + first},
    };
    for (const auto& [kind, changed] : refused) {
        EXPECT_FALSE(streamRead(changed)) << kind << ": the stream reader read it";
        EXPECT_FALSE(parseLikelihoodTableText(changed)) << kind;
    }
    // The stream reader read a number up to the first byte that is no digit; a game must end
    // at white space, so the next word glued to it is no game.
    std::string glued = text;
    glued.erase(firstBig + bigLine.size(), 1);
    EXPECT_FALSE(parseLikelihoodTableText(glued)) << "the word after the list glued to it";
}

// Each piece is read from one buffer that the next piece overwrites, as the file's reader does:
// a word read from one piece, the player's name at a line's end among them, is kept past it.
TEST(LikelihoodTableReaderTest, KeepsWhatItReadFromAPieceOnceTheNextComes) {
    const std::string text =
        likelihoodTableText(makeLikelihoodTable({sim::Player::demo, 2, 1000}, 2));
    const std::size_t playerLineEnd = text.find("player demo") + std::string("player demo").size();
    const std::string withPlayerAtEnd =
        std::string(text).replace(playerLineEnd, 1, "\n");  // "player demo\nmachines 2 ..."
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < withPlayerAtEnd.size();) {
        const std::size_t end = withPlayerAtEnd.find('\n', at) + 1;
        lines.push_back(withPlayerAtEnd.substr(at, end - at));
        at = end;
    }
    std::size_t next = 0;
    std::string buffer;
    buffer.reserve(1 << 16);  // every line overwrites the one before in place
    const TextPieces oneLineAtATime = [&] {
        buffer.assign(next < lines.size() ? lines[next++] : std::string());
        return std::string_view(buffer);
    };
    const auto table = parseLikelihoodTableText(oneLineAtATime);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size.player, sim::Player::demo);
    expectSameTables(*table, *parseLikelihoodTableText(withPlayerAtEnd));
}

// The checksum taken while reading covers every byte once, whether the text reads as a table
// or the reading stops early at a fault.
TEST(LikelihoodTableReaderTest, HashesEveryByteAsItReads) {
    const std::string text =
        likelihoodTableText(makeLikelihoodTable({sim::Player::demo, 2, 1000}, 2));
    std::string nonsense = text;
    nonsense[text.find("day ") + 4] = 'x';
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a whole table", text},
        {"a table cut in a list of games", text.substr(0, text.find("\nregular ") + 12)},
        {"a table with a word for a count", nonsense},
        {"white space of every kind", replacedAll(text, " ", " \t\r\v\f ")},
        {"no table at all", "velmorantix\n"},
        {"nothing", ""},
    };
    for (const auto& [kind, t] : cases) {
        std::uint64_t checksum = 0;
        parseLikelihoodTableText(t, &checksum);
        EXPECT_EQ(checksum, tableHash(t)) << kind;
    }
}

}  // namespace
}  // namespace velmo::analysis
