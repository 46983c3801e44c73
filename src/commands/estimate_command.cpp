// The estimate command: its arguments, the table from the cache (made on first use), the
// posterior, and the making and calibration of the table.
#include "commands/estimate_command.h"

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <thread>

#include "analysis/calibration.h"
#include "analysis/player_mix.h"
#include "analysis/telling_apart.h"
#include "commands/estimate_cache.h"
#include "commands/estimate_days.h"
#include "platform/bounded_input.h"
#include "platform/output_file.h"
#include "platform/shown_text.h"
#include "session/option_table.h"
#include "sim/usable_cores.h"

namespace velmo {
namespace {

using analysis::kGroups;

// The limit keeps every count within an int, whose largest value on common platforms is
// 2147483647, so the casts of checked values to int further down lose nothing.
constexpr long long kMostCount = 1'000'000'000LL;
// A table's longest line lists a day's bonus games: at most 200000 of seven bytes.
constexpr std::size_t kTableLineBytes = 2u << 20;

// N weights, not all 0: "1,1,1,1,1,1" or a hall's mix like "30,30,20,10,5,5".
template <std::size_t N>
std::optional<std::array<double, N>> weights(const std::string& text) {
    // The result keeps the numbers as typed and in order, without scaling them to a sum of 1:
    // "30,30,20,10,5,5" comes back as those six values, total 100.
    std::array<double, N> w{};
    std::istringstream in(text);
    std::string item;
    std::size_t i = 0;
    double total = 0;
    while (std::getline(in, item, ',')) {
        // The test for a full array comes before the write below, so a seventh item for N = 6 is
        // refused instead of stored past the end. An empty item, as in "1,,1", is refused and not
        // taken as 0.
        if (i == N || item.empty()) return std::nullopt;
        double value = 0;
        const auto result = std::from_chars(item.data(), item.data() + item.size(), value);
        // The pointer test refuses text left after the number, such as "5x". from_chars also reads
        // "nan" and "inf": !(value >= 0) is true for a NaN, where value < 0 would let it through,
        // and the upper bound stops infinity.
        if (result.ec != std::errc{} || result.ptr != item.data() + item.size() || !(value >= 0) ||
            value > 1e9)
            return std::nullopt;
        w[i++] = value;
        total += value;
    }
    // Too few items leave i below N. With no negative value let in, a total of 0 means that every
    // weight is 0, which would leave nothing to weigh by.
    if (i != N || total <= 0) return std::nullopt;
    return w;
}

using Setter = OptionSetter<EstimateOptions>;

// The field is an optional, so a count of 0 that was typed stays distinct from an option not
// given. checkEstimate depends on this: --big 0 is a full answer, a missing --big is an error.
Setter count(std::optional<int> EstimateOptions::*field) {
    return numberOption(field, 0, kMostCount, "a count, 0 or more");
}

// Makes the setter for one slot of smallWins. The group is captured by value because the setter is
// kept in the option table long after this call has returned. Like the other setters it returns an
// empty string on success and the message otherwise.
Setter smallWin(int group) {
    return [=](EstimateOptions& o, const std::string& name, const std::string& v) {
        const auto value = wholeNumber(v, 0, kMostCount);
        if (!value) return badValue(name, "a count, 0 or more", v);
        o.smallWins[static_cast<std::size_t>(group)] = static_cast<int>(*value);
        return std::string();
    };
}

// The table is built once, on the first call, and the same rows serve the parser, the usage text
// and the man page, so an option added here appears in all three. The setters check one value at a
// time; rules between options belong to checkPlayers and checkEstimate, which run when all
// arguments have been read.
const OptionTable<EstimateOptions>& optionTable() {
    static const OptionTable<EstimateOptions> table = {
        {"--games", "N", Front::both,
         "games played (at most the table's day, 20000; longer watches as several --day)",
         numberOption(&EstimateOptions::games, 1, kMostCount, "the games played, 1 or more")},
        {"--big", "B", Front::both, "big bonuses seen (365 medals)", count(&EstimateOptions::big)},
        {"--regular", "R", Front::both, "regular bonuses seen (90 medals)",
         count(&EstimateOptions::regular)},
        {"--threes", "K", Front::both, "games that paid 3-3-3 (this and the next three optional)",
         smallWin(analysis::kThreesGroup)},
        {"--fours", "K", Front::both, "games that paid 4-4-4", smallWin(analysis::kFoursGroup)},
        {"--fives", "K", Front::both, "games that paid 5-5-5 or 6-6-6",
         smallWin(analysis::kFivesGroup)},
        {"--cherries", "K", Front::both, "games that paid one cherry or two",
         smallWin(analysis::kCherriesGroup)},
        {"--machine-type", "T", Front::both, "1, 2, 3 or unknown (default unknown)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             if (v == "unknown") {
                 // An unknown type is held as all three types rather than as a special value, so
                 // later code just goes through the list. The list is never left empty, and
                 // runEstimate relies on that when it takes front().
                 o.machineTypes = {1, 2, 3};
                 return std::string();
             }
             const auto value = wholeNumber(v, 1, 3);
             if (!value) return badValue(name, "1, 2, 3 or unknown", v);
             o.machineTypes = {static_cast<int>(*value)};
             return std::string();
         }},
        {"--prior", "W1,...,W6", Front::both,
         "the settings' weights before looking, e.g. a hall's mix (default equal)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             const auto w = weights<6>(v);
             if (!w) return badValue(name, "six weights 0 or more, not all 0, like 1,1,1,1,1,1", v);
             o.prior = *w;
             return std::string();
         }},
        {"--player", "P", Front::both,
         "who played: demo, the automatic demonstration; manual, a player who does not aim; "
         "skilled, one who aims from what the machine shows; perfect, one who knows the hidden "
         "flags; any (default), not known: weighed by --player-prior",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             if (v == "any") {
                 // playerGiven is set here too, although "any" is the default: checkPlayers
                 // refuses --table with an "any" that was typed, but accepts --table when nothing
                 // was said about the player.
                 o.playerGiven = true;
                 o.anyPlayer = true;
                 return std::string();
             }
             const auto player = sim::playerNamed(v);
             if (!player) return badValue(name, "demo, manual, skilled, perfect or any", v);
             o.playerGiven = true;
             // Every accepted value sets both flags, so with the option given twice the last one
             // holds: "--player any --player demo" ends as demo alone.
             o.anyPlayer = false;
             o.player = *player;
             return std::string();
         }},
        {"--player-prior", "D,M,S,P", Front::both,
         "with --player any, the weights of demo, manual, skilled and perfect (default 0,1,1,0: "
         "the people a hall has)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             const auto w = weights<4>(v);
             if (!w) return badValue(name, "four weights 0 or more, not all 0, like 0,1,1,0", v);
             o.playerPrior = *w;
             // The flag is needed because the weights alone cannot tell a typed "0,1,1,0" from the
             // same default. checkPlayers reads it after parsing, so --player-prior may stand
             // before or after --player.
             o.playerPriorGiven = true;
             return std::string();
         }},
        {"--day", "G,B,R", Front::both,
         "one more day of the same machine: its games, big and regular bonuses (repeatable)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             const auto day = dayCounts(v);
             if (!day) return badValue(name, "GAMES,BIG,REGULAR, three counts like 8000,40,36", v);
             // Repeats add up here, in the order typed, while a repeated --prior or --player
             // replaces the earlier value.
             o.days.push_back(*day);
             return std::string();
         }},
        {"--days", "FILE", Front::both,
         "more days of the same machine, a CSV file with columns games, big and regular (as "
         "simulate --days writes it)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             // An empty daysFile stands for "no file given" in checkEstimate and observedDays, so
             // an empty name has to be refused here or it would be silently ignored.
             if (v.empty()) return name + " wants a file name";
             o.daysFile = v;
             return std::string();
         }},
        {"--json", nullptr, Front::both, "the same as JSON", switchedOn(&EstimateOptions::json)},
        {"--table", "FILE", Front::both,
         "this table in place of the cached one (make-table: where to write it)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             // An empty tableFile means the cached table everywhere below, so accepting an empty
             // name would quietly use the cache in place of the file asked for.
             if (v.empty()) return name + " wants a file name";
             o.tableFile = v;
             return std::string();
         }},
        {"--table-machines", "M", Front::both, "the table's days a cell (default 200)",
         numberOption(&EstimateOptions::tableMachines, 2, 1000, "a whole number from 2 to 1000")},
        {"--table-games", "D", Front::both, "the games of each of the table's days (default 20000)",
         numberOption(&EstimateOptions::tableGames, 1000, 200000,
                      "a whole number from 1000 to 200000")},
        {"--threads", "T", Front::both,
         "threads for making tables, calibrate and compare (default: one per core)",
         numberOption(&EstimateOptions::threads, 1, 1024, "a whole number from 1 to 1024")},
        {"--held-out", "J", Front::both,
         "calibrate and compare: held-out machines a cell (default 200)",
         numberOption(&EstimateOptions::heldOut, 1, 100000, "a whole number from 1 to 100000")},
        {"--help", nullptr, Front::both, "show this text", switchedOn(&EstimateOptions::help)},
    };
    return table;
}

// One text for both the usage and the man page. It is kept as plain words, and estimateManSection
// passes it through troff() before writing it.
const char* kDescription =
    "The setting a machine is on, from what was seen at it: the posterior of each setting (and "
    "machine type, when it is not known), the payout ratio each gives, the ratio to expect and "
    "the settings that hold 90% of the posterior. The likelihoods come from simulated days of "
    "the game's own program, kept as a table in $XDG_CACHE_HOME/velmorantix "
    "(~/.cache/velmorantix), one a player, made on first use (72 million games) or by "
    "make-table; calibrate measures on held-out machines how often what it states comes true; "
    "compare A B gives the games that tell setting A from setting B.";

const std::vector<HelpRow>& exitStatuses() {
    static const std::vector<HelpRow> rows = {
        {"0", "done"},
        {"2", "bad arguments or counts, or a table that cannot be read or written"},
    };
    return rows;
}

// --threads accepts nothing below 1, so a value of 0 or less can only mean that the option was not
// used, and the usable cores are counted instead.
int threadCount(const EstimateOptions& o) {
    if (o.threads > 0) return o.threads;
    return sim::usableCores();
}

// The table's file, made ready before the table is made, so that a long run does not end in a
// file that cannot be written. Its folder is made when missing (the cache's).
std::string openTableFile(const std::string& path, OutputFile& file) {
    // The error_code form keeps create_directories from throwing on a file system error. Its
    // result is not looked at: if the folder could not be made, opening the file fails next and
    // gives the reason. A bare file name has no parent path, so no folder is made for it.
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string problem = file.open(path);
    // An empty string means the file is open and ready for saveTable.
    return problem.empty() ? "" : "cannot write the likelihood table " + path + ": " + problem;
}

// Written whole or not at all, so a run stopped halfway leaves no half table to be read. A table
// of the cache gets its binary form and its stamp at once: this program made it.
bool saveTable(const analysis::LikelihoodTable& table, OutputFile& file, bool cached,
               std::ostream& err) {
    // Filled in while the text is written. The binary form and the stamp both carry this one
    // value, which is how readCachedTable and readTable later recognise that they belong to this
    // text.
    std::uint64_t checksum = 0;
    writeLikelihoodTable(file.stream(), table, &checksum);
    // The file is closed before the side files are made, so a text that failed to be written gets
    // neither a binary form nor a stamp vouching for it.
    if (const std::string problem = file.close(); !problem.empty()) {
        err << "velmorantix: cannot write the likelihood table " << file.path() << ": " << problem
            << "\n";
        return false;
    }
    // A file named by --table gets no side files, and readTable looks for none beside it.
    if (cached) {
        writeBinaryTable(file.path(), table, checksum);
        stampChecked(file.path(), checksum);
    }
    return true;
}

analysis::LikelihoodTable makeTable(const EstimateOptions& o, std::ostream& err) {
    // 18 is the 3 machine types times the 6 settings. The defaults give 18 * 200 * 20000 =
    // 72000000 games. The factor is a long long and comes first, so the whole product is worked
    // out in that type: the largest sizes allowed, 1000 days of 200000 games, make 3600000000, too
    // many for a 32-bit int.
    const long long games = 18LL * o.table.machines * o.table.games;
    err << "velmorantix: making the likelihood table of " << sim::playerName(o.table.player)
        << " play: " << o.table.machines << " days of " << o.table.games
        << " games for each type and setting, " << games << " games\n";
    // The steady clock is used because a change of the system's time during a long run would
    // falsify a wall clock's difference.
    const auto began = std::chrono::steady_clock::now();
    analysis::LikelihoodTable table = analysis::makeLikelihoodTable(o.table, threadCount(o));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    err << "velmorantix: made in " << text << " on " << threadCount(o) << " threads\n";
    return table;
}

// The table of `file`'s text when it is whole, with its checksum; else nullopt and the problem.
std::optional<analysis::LikelihoodTable> parseTable(BoundedInput& file, const std::string& name,
                                                    std::uint64_t& checksum, std::string& problem) {
    std::string why;
    auto table = analysis::readLikelihoodTable(file.stream(), &why, &checksum);
    // A read that broke off also looks like a malformed table to the parser. The file's own
    // failure is therefore asked first, as the true cause, and it discards the table even if one
    // was parsed.
    if (!file.failure().empty()) {
        problem = "cannot read the likelihood table " + name + ": " + file.failure();
        return std::nullopt;
    }
    // The parser's reason is joined straight to the name, with no separator added here, so it has
    // to bring its own leading space or colon.
    if (!table) problem = "the likelihood table " + name + why;
    return table;
}

// A cached table: from its binary form when that was made from this very text (known by the
// text's checksum, taken beside the binary's reading without reading the numbers), else from the
// text, after which the binary form is made for the next answer.
std::optional<analysis::LikelihoodTable> readCachedTable(BoundedInput& file,
                                                         const std::string& path,
                                                         const std::string& name,
                                                         std::uint64_t& checksum,
                                                         std::string& problem) {
    if (std::filesystem::exists(binaryTablePath(path))) {
        // The text is summed on a second thread while this one reads the binary form, so the wait
        // is about that of the slower of the two. The lambda may hold path by reference because a
        // future from std::async does not let this function end before its thread is done.
        auto text = std::async(std::launch::async, [&path] { return tableTextChecksum(path); });
        auto binary = readBinaryTable(path);
        const auto sum = text.get();
        // All three must hold: the text could be summed, the binary form could be read, and it was
        // made from a text with this sum. An edited text has another sum, so its old binary form
        // is passed over.
        if (sum && binary && binary->textChecksum == *sum) {
            // The caller compares this sum with the stamp, so it must be set on this path just as
            // parseTable sets it on the other.
            checksum = *sum;
            // The table is a member of the optional's value, so a return without std::move would
            // copy all its lists.
            return std::move(binary->table);
        }
        // The text changed, or the binary form is damaged: the text is read as the table.
    }
    // The lines above work from the path alone and leave the stream of `file` untouched, so it is
    // still at its start here.
    auto table = parseTable(file, name, checksum, problem);
    if (table) writeBinaryTable(path, *table, checksum);
    return table;
}

// The table of `file` when it is whole and current; else nullopt and the problem, naming it.
// The check's day is played while the table is read, for a table of the size expected, unless
// this program has checked this table before (a cached table's stamp says so).
std::optional<analysis::LikelihoodTable> readTable(BoundedInput& file, const std::string& path,
                                                   bool cached, const analysis::TableSize& expected,
                                                   std::string& problem) {
    const std::string name = shownText(path);
    if (!file.openError().empty()) {
        problem = "cannot read the likelihood table " + name + ": " + file.openError();
        return std::nullopt;
    }
    // The stamp holds the checksum of the text that was checked, not a mere yes. A stamp therefore
    // proves nothing until it has been compared with the checksum of the table read below. Files
    // named by --table are checked on every run.
    const auto checked = cached ? checkedByThisProgram(path) : std::nullopt;
    // Stays without a state when there is a stamp, which check.valid() reports further down. When
    // the day was started and the table turns out unreadable, leaving the function still waits for
    // that day, since the future comes from std::async.
    std::future<analysis::ObservedDay> check;
    if (!checked)
        check = std::async(std::launch::async, [expected] { return analysis::checkDay(expected); });
    std::uint64_t checksum = 0;
    auto table = cached ? readCachedTable(file, path, name, checksum, problem)
                        : parseTable(file, name, checksum, problem);
    if (!table) return std::nullopt;
    // With a stamp that fits, the check is skipped. A text changed since it was stamped has
    // another checksum and goes on to the full check below; no day was started for it, so
    // check.valid() is false there.
    if (checked && *checked == checksum) return table;
    // The day was played for the expected player and length, so it can be used only for a table
    // with the same two. For an expected length of 20000 games, a file whose days have 8000 is
    // checked by the form that takes no day. The number of days a cell makes no difference here.
    const bool asExpected =
        table->size.player == expected.player && table->size.games == expected.games;
    if ((check.valid() && asExpected) ? analysis::madeByThisProgram(*table, check.get())
                                      : analysis::madeByThisProgram(*table)) {
        // The next run finds this stamp and neither plays the day nor checks the table, as long as
        // the text stays the same.
        if (cached) stampChecked(path, checksum);
        return table;
    }
    problem = "the likelihood table " + name + " was made by a program that plays otherwise";
    return std::nullopt;
}

// A table is some 15,000 lists of bonus games. The heap of a reader's thread otherwise grows a
// page at a time, each step a system call that holds the address space's lock, which the other
// reader and every page fault wait on. In steps of 32 MiB (of address space: a page is taken only
// when used) a cached answer took 10.1 ms instead of 11.9.
void growHeapInLargeSteps() {
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, 32 << 20);
#endif
}

// The table named by --table, or the cached one of the asked size, made when missing.
std::optional<analysis::LikelihoodTable> loadTable(const EstimateOptions& o, std::ostream& err) {
    const std::string path = o.tableFile.empty() ? analysis::cachedTablePath(o.table) : o.tableFile;
    // A day of 200000 bonus games at seven bytes each makes a line of 1400000 bytes, under the
    // limit of 2 << 20 = 2097152.
    BoundedInput file(path, {kTableLineBytes, 0});
    // A missing cached table is the ordinary first use and goes on to the making without a
    // complaint. A missing --table file goes into readTable, which returns the reason it could not
    // be opened.
    if (!file.missing() || !o.tableFile.empty()) {
        std::string problem;
        auto table = readTable(file, path, o.tableFile.empty(), o.table, problem);
        if (table) return table;
        // A table named on the command line is the user's: it is reported, not replaced.
        if (!o.tableFile.empty()) {
            err << "velmorantix: " << problem << "\n";
            return std::nullopt;
        }
        err << "velmorantix: " << problem << "; making it again\n";
    }
    // Only the cached table reaches this point, since every path with --table has returned above.
    OutputFile cache;
    const std::string problem = openTableFile(path, cache);
    // Not being able to write the cache does not stop the answer: the table is made and used for
    // this run, and the next run has to make it again.
    if (!problem.empty()) err << "velmorantix: " << problem << "\n";
    analysis::LikelihoodTable table = makeTable(o, err);
    // saveTable must not run on a file that failed to open, hence the first test. If the saving
    // fails, it has told the user itself and the table in memory is still returned.
    if (problem.empty() && saveTable(table, cache, true, err))
        err << "velmorantix: kept in " << path << "\n";
    return table;
}

// Every assumed player's table, in the players' order; with --table, that file's table, whose
// player is the one it names. Tables all in the cache are read side by side; any to be made
// are made one after another.
std::optional<std::vector<analysis::LikelihoodTable>> loadTables(const EstimateOptions& o,
                                                                 std::ostream& err) {
    // The setting holds for the whole process, so it is made before the reader threads start to
    // allocate.
    growHeapInLargeSteps();
    if (!o.tableFile.empty()) {
        auto table = loadTable(o, err);
        if (!table) return std::nullopt;
        // Without --player the file's own player is accepted whoever it is. When the option was
        // given, checkPlayers has already refused "any" beside --table, so o.player is the one
        // player named.
        if (o.playerGiven && table->size.player != o.player) {
            err << "velmorantix: the likelihood table " << shownText(o.tableFile) << " is of "
                << sim::playerName(table->size.player) << " play, not " << sim::playerName(o.player)
                << "\n";
            return std::nullopt;
        }
        return std::vector<analysis::LikelihoodTable>{std::move(*table)};
    }
    const auto players = assumedPlayers(o);
    // Each player gets a full copy of the options, differing only in table.player, so the loads
    // share no options that one of them changes.
    std::vector<EstimateOptions> each(players.size(), o);
    bool allCached = true;
    for (std::size_t p = 0; p < players.size(); ++p) {
        each[p].table.player = players[p].first;
        // This asks only whether the files exist, not whether they are good. A cached table that
        // proves damaged or out of date is still made again, inside its reader's thread.
        allCached = allCached && std::filesystem::exists(analysis::cachedTablePath(each[p].table));
    }
    std::vector<std::optional<analysis::LikelihoodTable>> loaded(players.size());
    // Each reader writes its messages to a stream of its own; a shared err would mix the lines of
    // several threads.
    std::vector<std::ostringstream> said(players.size());
    // Making a table already spreads over threadCount(o) threads, so making several at once would
    // have them compete for the same cores. For one table a reader thread would gain nothing.
    if (allCached && players.size() > 1) {
        std::vector<std::thread> readers;
        // The index is captured by value, as it changes while the threads run. The vectors have
        // their full size beforehand, so each thread writes to its own element and none of them
        // moves.
        for (std::size_t p = 0; p < players.size(); ++p)
            readers.emplace_back([&, p] { loaded[p] = loadTable(each[p], said[p]); });
        for (std::thread& reader : readers) reader.join();
    } else {
        for (std::size_t p = 0; p < players.size(); ++p) loaded[p] = loadTable(each[p], err);
    }
    std::vector<analysis::LikelihoodTable> tables;
    for (std::size_t p = 0; p < players.size(); ++p) {
        // The messages come out in the players' order, whichever reader finished first. After the
        // one-by-one loop these streams are empty, because loadTable wrote to err directly.
        err << said[p].str();
        if (!loaded[p]) return std::nullopt;
        tables.push_back(std::move(*loaded[p]));
    }
    return tables;
}

// The tables with their players' weights (one table alone weighs 1).
std::vector<analysis::WeighedTable> weighed(const EstimateOptions& o,
                                            const std::vector<analysis::LikelihoodTable>& tables) {
    // The result holds pointers into `tables`, so the caller must keep that vector alive and
    // unchanged for as long as the weights, or a model made from them, are in use.
    std::vector<analysis::WeighedTable> out;
    for (const analysis::LikelihoodTable& table : tables) {
        double weight = 1;
        // With several tables, each finds its weight by the player it records, not by its place in
        // the list. With the prior 0,1,1,0 the manual and skilled tables weigh 1 each. A single
        // table needs no lookup, and its player may not even be among the assumed ones when it
        // came from --table.
        if (tables.size() > 1)
            for (const auto& [player, w] : assumedPlayers(o))
                if (player == table.size.player) weight = w;
        out.push_back({&table, weight});
    }
    return out;
}

// Finds combinations of player options that contradict each other and returns the first problem,
// or an empty string. It needs no table, so each action calls it before loading or making one.
std::string checkPlayers(const EstimateOptions& o, bool making = false) {
    if (o.playerPriorGiven && !o.anyPlayer)
        return "--player-prior weighs the players of --player any, not one player named";
    // A table file holds one player's days.
    if (!o.tableFile.empty() && o.anyPlayer && (o.playerGiven || o.playerPriorGiven))
        return "--table names one player's table: give --player with the player, not any";
    // A file being read says whose play it holds, but one being written has to be told, so here
    // even the untyped default "any" is refused.
    if (making && !o.tableFile.empty() && o.anyPlayer)
        return "make-table --table writes one player's table: give --player";
    return "";
}

// Checks which options were given together, not their values: the single counts were checked by
// the setters, and how they fit each other is left to checkDays.
[[nodiscard]] std::string checkEstimate(const EstimateOptions& o) {
    if (const std::string error = checkPlayers(o); !error.empty()) return error;
    // These are optionals, so the test asks whether an option was given, not whether its count is
    // above 0: "--games 500 --big 0 --regular 0" passes as a complete day.
    const bool some = o.games || o.big || o.regular;
    if (some && !(o.games && o.big && o.regular))
        return "estimate needs --games, --big and --regular together: the games played and the "
               "bonuses seen";
    if (!some && o.days.empty() && o.daysFile.empty())
        return "estimate needs --games, --big and --regular: the games played and the bonuses seen "
               "(or days with --day or --days)";
    const bool smallWins = std::any_of(o.smallWins.begin(), o.smallWins.end(),
                                       [](const auto& k) { return k.has_value(); });
    // Without this refusal the small wins would be dropped unseen, since observedDays copies them
    // only into the day made from --games.
    if (smallWins && !some)
        return "the small wins (--threes, --fours, --fives, --cherries) are counted on the day of "
               "--games, --big and --regular";
    return "";
}

// The days observed: the one of --games first, then --day's, then the file's.
std::optional<std::vector<analysis::Observation>> observedDays(const EstimateOptions& o,
                                                               std::ostream& err) {
    std::vector<analysis::Observation> days;
    // The three values are read without a test because checkEstimate has made sure that --games
    // never comes without --big and --regular.
    if (o.games) {
        analysis::Observation obs;
        obs.games = *o.games;
        obs.big = *o.big;
        obs.regular = *o.regular;
        obs.smallWins = o.smallWins;
        days.push_back(obs);
    }
    days.insert(days.end(), o.days.begin(), o.days.end());
    if (!o.daysFile.empty()) {
        BoundedInput file(o.daysFile, {4096, 0});
        const std::string name = "the days file " + shownText(o.daysFile);
        if (!file.openError().empty()) {
            err << "velmorantix: cannot read " << name << ": " << file.openError() << "\n";
            return std::nullopt;
        }
        const DaysRead read = readDaysCsv(file.stream());
        // As with the tables, a failed read is reported ahead of a format error that the cut-off
        // text may have caused.
        if (!file.failure().empty()) {
            err << "velmorantix: cannot read " << name << ": " << file.failure() << "\n";
            return std::nullopt;
        }
        if (!read.error.empty()) {
            err << "velmorantix: " << name << read.error << "\n";
            return std::nullopt;
        }
        // This order also gives the day numbers in the messages of checkDays: with --games and two
        // --day options, the file's first row is day 4.
        days.insert(days.end(), read.days.begin(), read.days.end());
    }
    return days;
}

// Each day checked against the longest day the tables judge; the first problem, naming its day.
std::string checkDays(const std::vector<analysis::Observation>& days, long long longest) {
    for (std::size_t d = 0; d < days.size(); ++d) {
        std::string error = analysis::checkObservation(days[d], longest);
        if (error.empty()) continue;
        // Only a day that is too long gets this advice. With a longest day of 20000, a watch of
        // 25000 games could be given as 20000 and 5000, each with its own bonuses.
        if (days[d].games > longest)
            error += "; a longer watch is given as several days (--day GAMES,BIG,REGULAR)";
        // The number counts from 1 and is left out when there is just one day, where it would tell
        // the user nothing.
        return days.size() > 1 ? "day " + std::to_string(d + 1) + ": " + error : error;
    }
    return "";
}

// The steps run from cheap to costly: the options, the days and their counts are settled before
// the tables, which may take a long simulation, and the tables before the model. Each failure
// writes its reason to err and returns 2 with nothing written to out.
int runEstimate(const EstimateOptions& o, std::ostream& out, std::ostream& err) {
    if (const std::string error = checkEstimate(o); !error.empty()) {
        err << "velmorantix: " << error << "\nTry 'velmorantix estimate --help'.\n";
        return 2;
    }
    const auto days = observedDays(o, err);
    if (!days) return 2;
    // The counts are checked before any table is made for them.
    if (const std::string error = checkDays(*days, o.table.games); !error.empty()) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    const auto tables = loadTables(o, err);
    if (!tables) return 2;
    // The tables read may judge shorter days than the size asked for, as a --table file can, so
    // the shortest limit counts and the days are checked again. A file with longer days does not
    // raise the limit: --table-games has to be raised as well.
    long long longest = o.table.games;
    for (const auto& table : *tables)
        longest = std::min(longest, analysis::longestObservation(table));
    if (const std::string error = checkDays(*days, longest); !error.empty()) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    // The model is given the length of every observed day; the text output below asks it for the
    // first of them again.
    std::vector<long long> lengths;
    for (const analysis::Observation& day : *days) lengths.push_back(day.games);
    const analysis::PlayerMix model(weighed(o, *tables), lengths, threadCount(o), o.machineTypes);
    analysis::EstimateQuestion question;
    // The first day goes in on its own and the others follow as moreDays. When there are small
    // wins they belong to the first day, because observedDays puts the day of --games at the
    // front.
    question.observed = days->front();
    question.moreDays.assign(days->begin() + 1, days->end());
    question.machineTypes = o.machineTypes;
    question.settingWeights = o.prior;
    const analysis::SettingEstimate estimate = analysis::estimateSetting(model, question);
    // This is a warning and not a failure: the estimate is still written to out and the exit
    // status stays 0.
    if (estimate.farFromEveryDay) {
        err << "velmorantix: warning: no simulated day came near the counts of "
            << (days->size() > 1 ? "one of these days" : "this day")
            << "; the posterior rests on the far tails and says little\n";
    }
    // The output is written from a copy that describes the table really used. With --table, its
    // size and player may differ from the options' values.
    EstimateOptions shown = o;
    shown.table = tables->front().size;
    if (tables->size() == 1) {
        shown.anyPlayer = false;  // a table file's own player, or a prior of one player
        shown.player = shown.table.player;
    }
    if (o.json) {
        writeEstimateJson(out, shown, *days, estimate);
    } else {
        writeEstimate(
            out, shown, *days, estimate,
            model.model(0, days->front().games).bonusCounts(o.machineTypes.front(), 1).windows());
    }
    return 0;
}

// The file is the purpose here, so unlike in loadTable one that cannot be opened or saved ends the
// run with status 2. Tables finished for earlier players stay in place.
int runMakeTable(const EstimateOptions& o, std::ostream& err) {
    if (const std::string error = checkPlayers(o, true); !error.empty()) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    // With the prior 0,1,1,0 this makes two tables, manual and skilled, or 144000000 games at the
    // default size. With --table the loop runs just once, since checkPlayers demands a single
    // player, so no second table can overwrite the first.
    for (const auto& [player, weight] : assumedPlayers(o)) {
        EstimateOptions one = o;
        // The path, the simulation and the message all take the player from table.player, so it
        // must be set before any of them is used.
        one.table.player = player;
        const std::string path =
            o.tableFile.empty() ? analysis::cachedTablePath(one.table) : o.tableFile;
        OutputFile file;
        if (const std::string problem = openTableFile(path, file); !problem.empty()) {
            err << "velmorantix: " << problem << "\n";
            return 2;
        }
        const analysis::LikelihoodTable table = makeTable(one, err);
        if (!saveTable(table, file, o.tableFile.empty(), err)) return 2;
        err << "velmorantix: kept in " << path << "\n";
    }
    return 0;
}

int runCalibrate(const EstimateOptions& o, std::ostream& out, std::ostream& err) {
    if (const std::string error = checkPlayers(o); !error.empty()) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    const auto tables = loadTables(o, err);
    if (!tables) return 2;
    analysis::CalibrationPlan plan;
    plan.machines = o.heldOut;
    plan.threads = threadCount(o);
    plan.apartLongest = o.table.games;
    // The clock starts after the tables are loaded, so the time told leaves out any making of
    // them, which makeTable reports by itself.
    const auto began = std::chrono::steady_clock::now();
    const analysis::Calibration c = analysis::calibrate(weighed(o, *tables), plan);
    analysis::writeCalibration(out, c);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    // The time goes to err, so that out holds nothing but the calibration and can be kept or
    // piped.
    err << "velmorantix: calibrated in " << text << " on " << plan.threads << " threads\n";
    return 0;
}

// Returns the two settings with the lower first, or nullopt with `error` filled in. The operands
// are counted before either is read.
std::optional<std::array<int, 2>> comparedSettings(const std::vector<std::string>& operands,
                                                   std::string& error) {
    if (operands.size() != 2) {
        error = "estimate compare wants two settings, like 'compare 5 6'";
        return std::nullopt;
    }
    std::array<int, 2> settings{};
    for (int i = 0; i < 2; ++i) {
        const auto value = wholeNumber(operands[static_cast<std::size_t>(i)], 1, 6);
        if (!value) {
            error = "estimate compare wants settings from 1 to 6, not '" +
                    shownText(operands[static_cast<std::size_t>(i)]) + "'";
            return std::nullopt;
        }
        settings[static_cast<std::size_t>(i)] = static_cast<int>(*value);
    }
    if (settings[0] == settings[1]) {
        error = "estimate compare wants two different settings";
        return std::nullopt;
    }
    // "compare 6 5" thus asks the same question as "compare 5 6", and the comparison gets the
    // lower setting first either way.
    std::sort(settings.begin(), settings.end());
    return settings;
}

int runCompare(const EstimateOptions& o, const std::vector<std::string>& operands,
               std::ostream& out, std::ostream& err) {
    std::string error = checkPlayers(o);
    // The operands are looked at only when the players are in order, so the first error is not
    // overwritten. Both kinds of error leave settings empty and share the one exit below.
    const auto settings = error.empty() ? comparedSettings(operands, error) : std::nullopt;
    if (!settings) {
        err << "velmorantix: " << error << "\nTry 'velmorantix estimate --help'.\n";
        return 2;
    }
    const auto tables = loadTables(o, err);
    if (!tables) return 2;
    std::vector<analysis::TellingApart> answers;
    // One answer for each machine type asked about, so three when the type is unknown. Calling
    // weighed again for each is cheap: it collects pointers and weights, not tables.
    for (int type : o.machineTypes)
        answers.push_back(analysis::compareSettings(weighed(o, *tables), type, (*settings)[0],
                                                    (*settings)[1], o.heldOut, threadCount(o)));
    const std::string players = analysis::playersText(weighed(o, *tables));
    if (o.json) {
        writeCompareJson(out, players, answers, o.heldOut);
    } else {
        writeCompare(out, players, answers, o.heldOut);
    }
    return 0;
}

}  // namespace

// Decides whose tables are loaded or made, and in what order. A player with weight 0 is left out
// altogether, so no table is read or simulated for one who could not affect the answer.
std::vector<std::pair<sim::Player, double>> assumedPlayers(const EstimateOptions& o) {
    if (!o.anyPlayer) return {{o.player, 1.0}};
    std::vector<std::pair<sim::Player, double>> players;
    // One index serves both arrays, so the weights of --player-prior must stay in the order of
    // sim::kPlayers. A prior that was typed has at least one weight above 0, because its setter
    // refuses all zeros, so it never gives an empty list.
    for (std::size_t p = 0; p < o.playerPrior.size(); ++p)
        if (o.playerPrior[p] > 0) players.push_back({sim::kPlayers[p], o.playerPrior[p]});
    return players;
}

ParsedEstimate parseEstimateArguments(const std::vector<std::string>& arguments, bool operands) {
    ParsedEstimate parsed;
    std::vector<const OptionEntry<EstimateOptions>*> given;
    // Only compare takes words that are not options; for the other actions the parser is given
    // nowhere to put them.
    parsed.error = parseOptions(optionTable(), arguments, parsed.options, given,
                                "estimate: ", operands ? &parsed.operands : nullptr);
    // The table's size is copied over once all options are read, so defaults and typed values
    // arrive the same way. Paths, making and checks look at options.table and would miss
    // --table-machines and --table-games without this. The player is set later, for each table.
    parsed.options.table.machines = parsed.options.tableMachines;
    parsed.options.table.games = parsed.options.tableGames;
    return parsed;
}

std::string estimateUsageText() {
    std::ostringstream out;
    out << "Usage: velmorantix estimate --games N --big B --regular R [options]\n"
           "       velmorantix estimate --day G,B,R [--day G,B,R ...] [--days FILE] [options]\n"
           "       velmorantix estimate make-table [--player P] [--table FILE]\n"
           "       velmorantix estimate calibrate [--player P] [--held-out J]\n"
           "       velmorantix estimate compare A B [--machine-type T] [--player P]\n\n";
    helpParagraph(out, kDescription);
    helpRows(out, "Options", optionRows(optionTable(), Front::both));
    helpRows(out, "Exit status", exitStatuses());
    return out.str();
}

// The text is troff source, so a hyphen that must print as a minus is written \- and fonts are
// switched with \f. The options and exit statuses come from the same rows as the usage text.
std::string estimateManSection() {
    std::ostringstream out;
    out << ".SH ESTIMATE\n.B velmorantix estimate\n\\-\\-games \\fIN\\fR \\-\\-big "
           "\\fIB\\fR \\-\\-regular \\fIR\\fR [\\fIoptions\\fR]\n.br\n"
           ".B velmorantix estimate make-table\n[\\fIoptions\\fR]\n.br\n"
           ".B velmorantix estimate calibrate\n[\\fIoptions\\fR]\n.br\n"
           ".B velmorantix estimate compare\n\\fIA\\fR \\fIB\\fR [\\fIoptions\\fR]\n.PP\n"
        << troff(kDescription) << '\n';
    manOptions(out, "Options of estimate", optionTable(), Front::both);
    manSubsectionRows(out, "Exit status of estimate", exitStatuses());
    return out.str();
}

int runEstimateCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err) {
    std::string action;
    std::vector<std::string> rest = arguments;
    // The action is recognised only as the very first argument. It is taken off before parsing, so
    // the options that follow are read alike for every action.
    if (!rest.empty() && (rest.front() == "make-table" || rest.front() == "calibrate" ||
                          rest.front() == "compare")) {
        action = rest.front();
        rest.erase(rest.begin());
    }
    const ParsedEstimate parsed = parseEstimateArguments(rest, action == "compare");
    if (!parsed.error.empty()) {
        err << "velmorantix: " << parsed.error << "\nTry 'velmorantix estimate --help'.\n";
        return 2;
    }
    // Help is answered before any check of missing counts, so "estimate --help" works by itself
    // and after every action. A bad argument beside it is still reported first, with status 2.
    if (parsed.options.help) {
        out << estimateUsageText();
        return 0;
    }
    if (action == "make-table") return runMakeTable(parsed.options, err);
    if (action == "calibrate") return runCalibrate(parsed.options, out, err);
    if (action == "compare") return runCompare(parsed.options, parsed.operands, out, err);
    // No action word means the estimate itself.
    return runEstimate(parsed.options, out, err);
}

}  // namespace velmo
