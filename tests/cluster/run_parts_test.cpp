// Parts of a run: four parts merged give the whole run's figures; their files read back as
// written; parts of other runs, missing or twice, and damaged files are refused.
#include "cluster/run_parts.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "sim/distinct_machines.h"
#include "support/hostile_files.h"
#include "support/temp_folder.h"

namespace velmo::cluster {
namespace {

sim::SimulationPlan smallPlan() {
    sim::SimulationPlan plan;
    plan.cells = {{1, 3}, {2, 6}, {3, 1}};
    plan.machines = 7;
    plan.games = 700;
    plan.firstSecond = 86398;
    plan.threads = 2;
    return plan;
}

// Compares two runs cell by cell, down to the spread of the gaps and what each machine paid, so
// machines merged in the wrong order would show up even where the totals agree. The sizes are
// asserted first because the loop indexes b by a's count.
void expectSameRun(const sim::SimulationResult& a, const sim::SimulationResult& b) {
    ASSERT_EQ(a.cells.size(), b.cells.size());
    for (std::size_t c = 0; c < a.cells.size(); ++c) {
        const sim::CellTotals& x = a.cells[c].totals;
        const sim::CellTotals& y = b.cells[c].totals;
        EXPECT_EQ(x.machines, y.machines);
        EXPECT_EQ(x.games, y.games);
        EXPECT_EQ(x.paid, y.paid);
        EXPECT_EQ(x.bigBonuses, y.bigBonuses);
        EXPECT_EQ(x.regularBonuses, y.regularBonuses);
        EXPECT_EQ(x.smallWins, y.smallWins);
        EXPECT_EQ(x.bonusGapGames, y.bonusGapGames);
        EXPECT_EQ(x.longestWithoutBonus, y.longestWithoutBonus);
        EXPECT_EQ(x.machinesAhead, y.machinesAhead);
        EXPECT_EQ(x.bestStretchPaid, y.bestStretchPaid);
        EXPECT_EQ(x.gaps.byLength(), y.gaps.byLength());
        EXPECT_EQ(x.gaps.streakChances, y.gaps.streakChances);
        EXPECT_EQ(x.gaps.streaks, y.gaps.streaks);
        EXPECT_EQ(a.cells[c].paidByMachine, b.cells[c].paidByMachine);
    }
}

// Simulates each of n parts by itself, writes it and reads it back. The count runs down, so for n
// = 4 the parts are returned as 4, 3, 2, 1 and the tests that merge them also show that mergeParts
// does not need them in order.
std::vector<RunPart> partsThroughFiles(const sim::SimulationPlan& plan, int n) {
    std::vector<RunPart> parts;
    for (int k = n; k >= 1; --k) {
        const sim::SimulationResult result = sim::runSimulation(planOfPart(plan, {k, n}));
        std::stringstream file;
        writePart(file, plan, {k, n}, result);
        ReadParts read = readPart(file, "part" + std::to_string(k));
        EXPECT_EQ(read.error, "");
        // at(0) throws if nothing was read, which ends the test instead of using a part that is
        // not there.
        parts.push_back(std::move(read.parts.at(0)));
    }
    return parts;
}

TEST(RunPartsTest, PartsCoverEveryMachineOnce) {
    const sim::SimulationPlan plan = smallPlan();
    long long covered = 0;
    for (int k = 1; k <= 5; ++k) {
        const sim::SimulationPlan part = planOfPart(plan, {k, 5});
        // A part must start exactly where the one before it ended, beginning at 0, so a gap or an
        // overlap fails here. endMachine is therefore one past the part's last machine.
        EXPECT_EQ(part.firstMachine, covered);
        covered = part.endMachine;
    }
    EXPECT_EQ(covered, plan.machinesPlanned());
}

TEST(RunPartsTest, FourPartsMergedAreTheWholeRun) {
    const sim::SimulationPlan plan = smallPlan();
    const MergedRun merged = mergeParts(partsThroughFiles(plan, 4));
    ASSERT_EQ(merged.error, "");
    // The reference is the same plan simulated in one piece, without parts or files.
    expectSameRun(merged.result, sim::runSimulation(plan));
}

// One cell of 3 machines is cut into 5 parts, so some parts have no machine at all. They must
// still be written, read back and merged without changing the figures.
TEST(RunPartsTest, MorePartsThanMachinesStillMerge) {
    sim::SimulationPlan plan = smallPlan();
    plan.cells.resize(1);
    plan.machines = 3;
    const MergedRun merged = mergeParts(partsThroughFiles(plan, 5));
    ASSERT_EQ(merged.error, "");
    expectSameRun(merged.result, sim::runSimulation(plan));
}

TEST(RunPartsTest, EveryDistinctMachineSurvivesTheFile) {
    sim::SimulationPlan plan = smallPlan();
    plan.cells = {{1, 1}};
    plan.games = 20;
    // cellSeconds holds one list for each cell, so the single cell above gets a single list.
    plan.cellSeconds = {sim::distinctSwitchOnSeconds(1, plan.firstSecond)};
    const MergedRun merged = mergeParts(partsThroughFiles(plan, 2));
    ASSERT_EQ(merged.error, "") << merged.error;
    // The plan is checked separately because expectSameRun looks at results only and would not
    // notice switch-on seconds lost in the file.
    EXPECT_EQ(merged.plan.cellSeconds, plan.cellSeconds) << "read back as every distinct machine";
    expectSameRun(merged.result, sim::runSimulation(plan));
}

// The part numbers handed to the merge, each as {part, parts in the run}, and the exact error
// expected.
struct BadMerge {
    std::vector<PartNumber> numbers;
    std::string error;
};

class BadMergeTest : public ::testing::TestWithParam<BadMerge> {};

// The parts are built in memory from one shared plan, each with its proper result, so only the
// choice of numbers can be the reason for the refusal.
TEST_P(BadMergeTest, IsRefused) {
    const sim::SimulationPlan plan = smallPlan();
    std::vector<RunPart> parts;
    for (PartNumber number : GetParam().numbers) {
        RunPart part;
        part.plan = plan;
        part.part = number;
        part.result = sim::runSimulation(planOfPart(plan, number));
        parts.push_back(std::move(part));
    }
    EXPECT_EQ(mergeParts(parts).error, GetParam().error);
}

// The two missing-part rows cover a hole in the middle and one at the end. In the last row the
// plans are equal, but one part counts 2 parts and the other 3, which is enough to make them
// different runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMergeTest,
    ::testing::Values(BadMerge{{}, "no parts to merge"},
                      BadMerge{{{1, 3}, {3, 3}}, "part 2 of 3 is missing"},
                      BadMerge{{{1, 3}, {2, 3}}, "part 3 of 3 is missing"},
                      BadMerge{{{1, 2}, {1, 2}, {2, 2}}, "part 1 of 2 is given twice"},
                      BadMerge{{{1, 2}, {2, 3}}, "the parts belong to different runs"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

// Parts 1 and 2 of 2 would be a complete set; only the games differ, 700 against 701. The results
// are left empty, so the refusal has to come from the plans.
TEST(RunPartsTest, PartsOfRunsWithOtherGamesAreRefused) {
    sim::SimulationPlan other = smallPlan();
    other.games = 701;
    std::vector<RunPart> parts(2);
    parts[0].plan = smallPlan();
    parts[0].part = {1, 2};
    parts[1].plan = other;
    parts[1].part = {2, 2};
    EXPECT_EQ(mergeParts(parts).error, "the parts belong to different runs");
}

// Each case damages the text of one good file, made as part 1 of 1, and expects the file's name
// followed by the reason.
TEST(RunPartsTest, DamagedFilesAreRefusedByName) {
    const sim::SimulationPlan plan = smallPlan();
    std::stringstream good;
    writePart(good, plan, {1, 1}, sim::runSimulation(plan));
    const std::string text = good.str();
    std::vector<std::pair<std::string, std::string>> cases = {
        {"", "is not a part of a run"},
        {"hello\n", "is not a part of a run"},
        {text.substr(0, text.size() - 4), "ends before its last line"},
        {text.substr(0, text.find('\n') + 1) + "plan games x\n", "has no plan line"},
        {text.substr(0, text.find("totals")) + "totals 9 1 2\n" + text.substr(text.find("totals")),
         "has a bad line 3"},
    };
    // The gaps' lengths must rise, and no more streaks than chances of one.
    const std::size_t totals = text.find("totals");
    // Takes the first totals line without its newline and replaces its last number: "totals 9 1 2"
    // would become "totals 9 1 999999". The rest of the text is joined on from the newline, so the
    // lines after it stay as they were.
    const std::size_t end = text.find('\n', totals);
    const std::string line = text.substr(totals, end - totals);
    const std::size_t last = line.rfind(' ');
    const std::string moreStreaks = line.substr(0, last) + " 999999";
    cases.push_back({text.substr(0, totals) + moreStreaks + text.substr(end), "has a bad line 3"});
    for (const auto& [file, why] : cases) {
        std::istringstream in(file);
        EXPECT_EQ(readPart(in, "f.part").error, "f.part " + why);
    }
}

}  // namespace
}  // namespace velmo::cluster

namespace velmo {
namespace {

// A path that cannot be read as a part: make creates it at the path given, and reason is the end
// of the expected message. kind becomes the test's name, so it must be unique and made of letters,
// digits or underscores.
struct UnreadablePart {
    const char* kind;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
};

class UnreadablePartTest : public ::testing::TestWithParam<UnreadablePart> {};

// `simulate merge` given a file that is no part refuses it at once, by its name.
TEST_P(UnreadablePartTest, IsRefusedAtOnceByName) {
    velmo::testing::TempFolder folder("part");
    const auto part = folder / "1.part";
    GetParam().make(part);
    LaunchOptions options;
    options.arguments = {"simulate", "merge", part.string()};
    const ProgramOutcome outcome = velmo::testing::runGuarded(options);
    // The exit status means something only if the program ended by itself, so an end by signal
    // stops the test here.
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal << ": " << outcome.err;
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    // The whole error output is compared, so an extra message or a second line would fail too.
    EXPECT_EQ(outcome.err, "velmorantix: cannot read the part " + part.string() + ": " +
                               GetParam().reason + "\n");
}

// The huge file is 3 GiB, well past the limit of 268435456 bytes (256 MiB) for one line. The shift
// is done in off_t because 3 << 30 does not fit in a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadablePartTest,
    ::testing::Values(
        UnreadablePart{"Fifo", velmo::testing::makeFifo, "it is a FIFO, not a regular file"},
        UnreadablePart{"LinkToDevZero", velmo::testing::makeZeroLink,
                       "it is a device, not a regular file"},
        UnreadablePart{"Folder", velmo::testing::makeFolder, "it is a folder"},
        UnreadablePart{"HugeFileOfOneLine",
                       [](const auto& path) { velmo::testing::makeSparse(path, off_t{3} << 30); },
                       "line 1 is longer than 268435456 bytes"}),
    [](const auto& test) { return std::string(test.param.kind); });

// The option holds an escape character and a bell, which a terminal would act on if they were
// printed raw. The message must show each as visible text, a backslash, an x and two capital hex
// digits, so byte 1b appears as the four characters \x1B.
TEST(MergeMessagesTest, AControlCharacterOfAnOptionIsEscaped) {
    LaunchOptions options;
    options.arguments = {"simulate", "merge", "--\x1b]0;owned\x07"};
    const ProgramOutcome outcome = velmo::testing::runGuarded(options);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "velmorantix: simulate merge: unknown option '--\\x1B]0;owned\\x07'\n"
              "Try 'velmorantix simulate merge --help'.\n");
}

}  // namespace
}  // namespace velmo
