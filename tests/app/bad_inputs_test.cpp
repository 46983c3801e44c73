// Everything a user can get wrong, run through the program: a garbled record, a protected data
// folder, a missing or broken font, a bad option, a bad script. Each has its own outcome, and no
// file is touched except as the game itself saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "program_run.h"

namespace velmo {
namespace {

std::string record(std::initializer_list<int> values, const std::string& after = " ") {
    std::string bytes;
    for (int v : values)
        bytes += (v < 0 ? "-" : " ") + std::to_string(std::abs(v)) + after + "\r\n";
    return bytes;
}

const std::string kGoodRecord = record({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0});
const std::string kBonusLog = "  12 777\r\n  30 REG\r\nREG 0\r\n";
const std::string kQuitAtOnce = "line 3\nkey 1 /\n";

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// Permissions taken away from the data folder for the run; they only bind a user other than
// root, so the run is then made as an unprivileged user.
enum class Protection { none, unreadableRecord, unreadableFolder, readOnlyFolder };

struct BadInput {
    std::string label;
    std::string record;  // VELCOIN.DAT before the run
    std::string script;
    std::vector<std::string> options;  // "{dir}" stands for the test's folder
    Protection protection;
    int status;
    std::string message;  // part of what the program writes on standard error
    // The record the run saves when the game goes on; when empty, every file stays as it was.
    std::optional<std::string> saved;
};

// The program stops with the fault report of `message`.
BadInput fault(std::string label, std::string record, std::string message,
               Protection protection = Protection::none) {
    return {std::move(label),   std::move(record),
            kQuitAtOnce,        {},
            protection,         1,
            std::move(message), {}};
}

// The program refuses to start with `message`, exit status 2.
BadInput refused(std::string label, std::vector<std::string> options, std::string message,
                 std::string script = kQuitAtOnce) {
    return {std::move(label), kGoodRecord, std::move(script),  std::move(options),
            Protection::none, 2,           std::move(message), {}};
}

// The game starts from what it read and, quitting at once, saves `saved`.
BadInput loads(std::string label, std::string record, std::string saved) {
    return {std::move(label), std::move(record), kQuitAtOnce, {}, Protection::none, 0, "",
            std::move(saved)};
}

const std::string kEndOfFile = "ファイルの終わりに達しました(ERR=62)";
const std::string kOverflow = "計算結果がオーバーフローしました(ERR=6)";
const std::string kNotFound = "ファイルが見つかりません(ERR=53)";
const std::string kDiskFull = "ディスクに書き込むスペースがありません(ERR=61)";

const BadInput kBadInputs[] = {
    // Garbled records. A fault while reading comes before the bonus log is opened.
    fault("EmptyRecord", "", kEndOfFile),
    fault("TwelveNumbers", record({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12}), kEndOfFile),
    fault("FortyThousandMedals", record({40000, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0}), kOverflow),
    fault("MinusFortyThousandMedals", record({-40000, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0}),
          kOverflow),
    fault("AVeryLongNumber",
          " " + std::string(1'000'000, '9') + " \r\n" +
              record({2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0}),
          kOverflow),
    // All 256 byte values are five words between the blanks, commas and line ends, none of them
    // a number: five zeros, then the end of the file.
    fault("BinaryBytes", everyByte(), kEndOfFile),
    // A word that is not a number reads as 0, as the machine converts text, so a record of
    // letters is a record of zeros: 100 medals, reel weight 0.
    loads("Letters", repeated("abc \r\n", 13), record({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
    // A number followed by letters reads as the number.
    loads("NumbersFollowedByLetters", record({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0}, "abc"),
          record({250, 2, 3, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0})),

    // A protected data folder.
    fault("UnreadableRecord", kGoodRecord, kNotFound, Protection::unreadableRecord),
    // Nothing in it can be seen, so a first record is to be written there, and cannot be.
    fault("UnreadableDataFolder", kGoodRecord, kDiskFull, Protection::unreadableFolder),
    // The record is read, then the bonus log cannot be emptied.
    fault("ReadOnlyDataFolder", kGoodRecord, kDiskFull, Protection::readOnlyFolder),
    refused("DataFolderIsAFile", {"--data-dir", "{dir}/data/VELCOIN.DAT"},
            "cannot create the data folder"),

    // The system font, read before the game starts.
    refused("MissingSystemFont", {"--screenshot", "{dir}/shot.png", "--font-dir", "{dir}/no-fonts"},
            "shnm8x16r.pcf.gz is missing. Install the Debian package xfonts-shinonome"),
    refused("CorruptSystemFont",
            {"--screenshot", "{dir}/shot.png", "--font-dir", "{dir}/bad-fonts"},
            "cannot be read as a 16-dot Japanese bitmap font"),

    // The command line and the script.
    refused("BadPassLimit", {"--max-passes", "abc"},
            "--max-passes wants a whole number above 0, not 'abc'"),
    refused("BadClock", {"--clock", "24:00:00.00"},
            "--clock wants a time of day HH:MM:SS.hh, not '24:00:00.00'"),
    refused("UnknownOption", {"--turbo"}, "unknown option '--turbo'"),
    refused("UnknownScriptCommand", {}, "script line 2: unknown command 'jump 5'",
            "line 3\njump 5\n"),
    refused("MissingScript", {"--script", "{dir}/no-such-script.txt"}, "cannot read the script"),
};

using FolderContent = std::map<std::string, std::string>;

FolderContent contentOf(const std::filesystem::path& folder) {
    FolderContent content;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        content[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return content;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmo-bad-" + std::to_string(::getpid()) + "-" + GetParam().label);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(data());
        std::filesystem::create_directories(folder_ / "no-fonts");
        std::filesystem::create_directories(folder_ / "bad-fonts");
        for (const char* font : {"shnm8x16r.pcf.gz", "shnmk16.pcf.gz"}) {
            write(folder_ / "bad-fonts" / font, "not a font");
        }
        write(data() / "VELCOIN.DAT", GetParam().record);
        write(data() / "VELMO1.DAT", kBonusLog);
        write(folder_ / "script.txt", GetParam().script);
    }
    void TearDown() override {
        std::filesystem::permissions(data(), std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path data() const { return folder_ / "data"; }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    LaunchOptions launch() const {
        LaunchOptions options;
        options.arguments = {"--headless", "--script",      (folder_ / "script.txt").string(),
                             "--data-dir", data().string(), "--clock",
                             "12:00:00.00"};
        for (std::string option : GetParam().options) {
            if (const auto at = option.find("{dir}"); at != std::string::npos) {
                option.replace(at, 5, folder_.string());
            }
            options.arguments.push_back(option);
        }
        return options;
    }

    // Takes the permissions away; as root, the folder goes to the unprivileged user who runs
    // the program, for whom they hold.
    void protect(Protection protection, LaunchOptions& options) const {
        if (protection == Protection::none) return;
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            for (const char* file : {"", "VELCOIN.DAT", "VELMO1.DAT"}) {
                ASSERT_EQ(::chown((data() / file).c_str(), kNobody, kNobody), 0);
            }
            options.user = kNobody;
            options.group = kNobody;
        }
        const auto mode = [this](const char* file, mode_t bits) {
            ASSERT_EQ(::chmod((data() / file).c_str(), bits), 0);
        };
        switch (protection) {
            case Protection::unreadableRecord:
                mode("VELCOIN.DAT", 0);
                break;
            case Protection::unreadableFolder:
                mode("", 0);
                break;
            case Protection::readOnlyFolder:
                mode("VELCOIN.DAT", 0444);
                mode("VELMO1.DAT", 0444);
                mode("", 0555);
                break;
            case Protection::none:
                break;
        }
    }

    void unprotect() const {
        ::chmod(data().c_str(), 0755);
        for (const char* file : {"VELCOIN.DAT", "VELMO1.DAT"})
            ::chmod((data() / file).c_str(), 0644);
    }

    std::filesystem::path folder_;
};

TEST_P(BadInputTest, HasItsOwnOutcomeAndLeavesTheFilesAsTheyWere) {
    const BadInput& input = GetParam();
    const FolderContent before = contentOf(data());
    LaunchOptions options = launch();
    protect(input.protection, options);
    ProgramOutcome outcome;
    int startError = 0;
    {
        RunningProgram program(options);
        startError = program.startError();
        outcome = program.wait();
    }
    unprotect();
    if (startError != 0 && options.user) {
        GTEST_SKIP() << "the unprivileged user cannot start " << VELMO_BINARY << ": "
                     << std::strerror(startError);
    }
    ASSERT_EQ(startError, 0) << std::strerror(startError);

    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal << "\n" << outcome.err;
    EXPECT_EQ(outcome.status, input.status) << outcome.err;
    EXPECT_NE(outcome.err.find(input.message), std::string::npos) << outcome.err;
    if (input.status == 1) {
        EXPECT_NE(outcome.err.find("module=VELMO1   at address "), std::string::npos)
            << outcome.err;
    }
    FolderContent expected = before;
    if (input.saved) {
        // The game went on: the record as saved, and the bonus log emptied as at every start.
        expected["VELCOIN.DAT"] = *input.saved;
        expected["VELMO1.DAT"] = "";
    }
    EXPECT_EQ(contentOf(data()), expected);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "shot.png"));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& row) {
                             return row.param.label;
                         });

}  // namespace
}  // namespace velmo
