// Everything a user can get wrong, run through the program: a garbled record, a protected data
// folder, a bad option, a bad script. Each has its own outcome, and no file is touched except as
// the game itself saves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "support/program_run.h"

namespace velmo {
namespace {

std::string record(std::initializer_list<int> values, const std::string& after = " ") {
    std::string bytes;
    for (int v : values)
        bytes += (v < 0 ? "-" : " ") + std::to_string(std::abs(v)) + after + "\r\n";
    return bytes;
}

const std::string kGoodRecord = record({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0});
// What a run that quits at once saves of it: SavedSpare7 and GamesSinceBonus set to 0.
const std::string kQuitSaved = record({250, 2, 3, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0});
const std::string kBonusLog = "  12 777\r\n  30 REG\r\nREG 0\r\n";
const std::string kQuitAtOnce = "line 3\nkey 1 /\n";
// A file beside the data folder that no run may touch.
const std::string kVictim = "a file of the player's\n";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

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
enum class Protection {
    none,
    unreadableRecord,
    unreadableFolder,
    readOnlyFolder,
    unwritableFolder
};

// What a row does to the test's folder once the record, log and script are written: `dir` is the
// test's folder, the data folder `dir`/data.
using Preparation = std::function<void(const std::filesystem::path& dir)>;

struct BadInput {
    std::string label;
    std::string record;  // VELCOIN.DAT before the run
    std::string script;
    std::vector<std::string> options;  // "{dir}" stands for the test's folder
    Protection protection;
    int status;
    std::string message;  // part of what the program writes on standard error; "{dir}" as above
    // The record the run saves when the game goes on; when empty, every file stays as it was.
    std::optional<std::string> saved;
    Preparation prepare;
    std::string line;  // for a fault: the English line after the report, "{dir}" as above
};

// The program stops with the fault report of `message`, then the line "velmorantix: `line`".
BadInput fault(std::string label, std::string record, std::string message, std::string line,
               Protection protection = Protection::none) {
    return {std::move(label),
            std::move(record),
            kQuitAtOnce,
            {},
            protection,
            1,
            std::move(message),
            {},
            {},
            "velmorantix: " + line};
}

// The program refuses to start with `message`, exit status 2.
BadInput refused(std::string label, std::vector<std::string> options, std::string message,
                 std::string script = kQuitAtOnce, Preparation prepare = {},
                 Protection protection = Protection::none) {
    return {std::move(label),   kGoodRecord, std::move(script),  std::move(options),
            protection,         2,           std::move(message), {},
            std::move(prepare), ""};
}

// The data folder's file `name` is replaced by what `make` puts there.
Preparation replaced(std::string name, std::function<void(const std::filesystem::path&)> make) {
    return [name, make](const std::filesystem::path& dir) {
        std::filesystem::remove(dir / "data" / name);
        make(dir / "data" / name);
    };
}

Preparation linkTo(std::string name, std::string target) {
    return replaced(std::move(name), [target](const std::filesystem::path& at) {
        std::filesystem::create_symlink(target, at);
    });
}

// `name` made another name of `target` (relative to the data folder): a hard link.
Preparation secondName(std::string name, std::string target) {
    return replaced(std::move(name), [target](const std::filesystem::path& at) {
        std::filesystem::create_hard_link(at.parent_path() / target, at);
    });
}

Preparation fifo(std::string name) {
    return replaced(std::move(name), [](const std::filesystem::path& at) {
        ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
    });
}

Preparation folderNamed(std::string name) {
    return replaced(std::move(name),
                    [](const std::filesystem::path& at) { std::filesystem::create_directory(at); });
}

// A record of three gigabytes of nothing but NUL bytes, taking no room on the disk.
void sparseRecord(const std::filesystem::path& dir) {
    std::filesystem::resize_file(dir / "data" / "VELCOIN.DAT", 0);
    std::filesystem::resize_file(dir / "data" / "VELCOIN.DAT", 3'000'000'000ULL);
}

// The game starts from what it read and, quitting at once, saves `saved`.
BadInput loads(std::string label, std::string record, std::string saved) {
    return {std::move(label),
            std::move(record),
            kQuitAtOnce,
            {},
            Protection::none,
            0,
            "",
            std::move(saved),
            {},
            ""};
}

const std::string kEndOfFile = "ファイルの終わりに達しました(ERR=62)";
const std::string kOverflow = "計算結果がオーバーフローしました(ERR=6)";
const std::string kNotFound = "ファイルが見つかりません(ERR=53)";
const std::string kRecordPath = "{dir}/data/VELCOIN.DAT";
const std::string kLogPath = "{dir}/data/VELMO1.DAT";
const std::string kEndsEarly =
    "cannot read " + kRecordPath + ": the file ends before its last number";
const std::string kOutOfRange =
    "cannot read " + kRecordPath + ": a number is outside -32768..32767";
const std::string kCannotSave = "cannot save " + kRecordPath + ": ";
const std::string kSecondName = "it has another name (a hard link)";

const BadInput kBadInputs[] = {
    // Garbled records. A fault while reading comes before the bonus log is opened.
    fault("EmptyRecord", "", kEndOfFile, kEndsEarly),
    fault("TwelveNumbers", record({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12}), kEndOfFile,
          kEndsEarly),
    fault("FortyThousandMedals", record({40000, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0}), kOverflow,
          kOutOfRange),
    fault("MinusFortyThousandMedals", record({-40000, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0}),
          kOverflow, kOutOfRange),
    fault("AVeryLongNumber",
          " " + std::string(1'000'000, '9') + " \r\n" +
              record({2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0}),
          kOverflow, kOutOfRange),
    // All 256 byte values are five words between the blanks, commas and line ends, none of them
    // a number: five zeros, then the end of the file.
    fault("BinaryBytes", everyByte(), kEndOfFile, kEndsEarly),
    // A word that is not a number reads as 0, as the machine converts text, so a record of
    // letters is a record of zeros: 100 medals, reel weight 0.
    loads("Letters", repeated("abc \r\n", 13), record({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
    // A number followed by letters reads as the number.
    loads("NumbersFollowedByLetters", record({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0}, "abc"),
          record({250, 2, 3, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0})),

    // A protected data folder. The record that cannot be read is the game's fault; a save that
    // cannot work is found before the menu, and nothing is played.
    fault("UnreadableRecord", kGoodRecord, kNotFound,
          "cannot read " + kRecordPath + ": Permission denied", Protection::unreadableRecord),
    refused("UnreadableDataFolder", {}, kCannotSave + "Permission denied", kQuitAtOnce, {},
            Protection::unreadableFolder),
    refused("ReadOnlyDataFolder", {}, kCannotSave + "Permission denied", kQuitAtOnce, {},
            Protection::readOnlyFolder),
    // The files may be written but the folder may not: the record is replaced by a rename there.
    refused("FolderNotWritableFilesAre", {}, kCannotSave + "Permission denied", kQuitAtOnce, {},
            Protection::unwritableFolder),
    refused("DataFolderIsAFile", {"--data-dir", "{dir}/data/VELCOIN.DAT"},
            "cannot create the data folder"),

    // Data files that are not regular files are refused before anything is read or played: no
    // abort, no hang in open, no memory taken.
    refused("RecordIsAFolder", {}, kCannotSave + "Is a directory", kQuitAtOnce,
            folderNamed("VELCOIN.DAT")),
    refused("RecordLinksToDevZero", {}, kCannotSave + "it is a symbolic link", kQuitAtOnce,
            linkTo("VELCOIN.DAT", "/dev/zero")),
    refused("RecordIsAFifo", {}, kCannotSave + "it is not a regular file", kQuitAtOnce,
            fifo("VELCOIN.DAT")),
    refused("LogIsAFifo", {}, "cannot save " + kLogPath + ": it is not a regular file", kQuitAtOnce,
            fifo("VELMO1.DAT")),
    refused("LogLinksOutOfTheFolder", {}, "cannot save " + kLogPath + ": it is a symbolic link",
            kQuitAtOnce, linkTo("VELMO1.DAT", "../victim.txt")),
    // The log is emptied at every start: with a second name, the other file would lose its
    // contents (the player's file beside the folder, or the record itself).
    refused("LogIsASecondNameOfAnotherFile", {}, "cannot save " + kLogPath + ": " + kSecondName,
            kQuitAtOnce, secondName("VELMO1.DAT", "../victim.txt")),
    refused("LogIsASecondNameOfTheRecord", {}, "cannot save " + kLogPath + ": " + kSecondName,
            kQuitAtOnce, secondName("VELMO1.DAT", "VELCOIN.DAT")),
    // Read up to 64 KiB, where a record of NUL bytes reads as one word and then ends.
    {"SparseRecordOfThreeGigabytes",
     kGoodRecord,
     kQuitAtOnce,
     {},
     Protection::none,
     1,
     kEndOfFile,
     {},
     sparseRecord,
     "velmorantix: " + kEndsEarly},

    // The command line and the script.
    refused("BadPassLimit", {"--max-passes", "abc"},
            "--max-passes wants a whole number above 0, not 'abc'"),
    refused("BadClock", {"--clock", "24:00:00.00"},
            "--clock wants a time of day HH:MM:SS.hh, not '24:00:00.00'"),
    refused("UnknownOption", {"--turbo"}, "unknown option '--turbo'"),
    // The font is built into the program: there is no font folder to name any more.
    refused("RetiredFontFolder", {"--screenshot", "{dir}/shot.png", "--font-dir", "{dir}"},
            "unknown option '--font-dir'"),
    refused("UnknownScriptCommand", {}, "script line 2: unknown command 'jump 5'",
            "line 3\njump 5\n"),
    refused("MissingScript", {"--script", "{dir}/no-such-script.txt"}, "cannot read the script"),
    refused("ScriptIsAFolder", {"--script", "{dir}/data"},
            "cannot read the script {dir}/data: Is a directory"),
    refused("ScriptIsProcessMemory", {"--script", "/proc/self/mem"},
            "cannot read the script /proc/self/mem: Input/output error"),

    // Empty paths: never the default folder or the current one in their place.
    refused("EmptyDataFolder", {"--data-dir", ""}, "--data-dir wants a path, not an empty value"),
    refused("EmptyScript", {"--script="}, "--script wants a path, not an empty value"),
    refused("EmptyTrace", {"--trace", ""}, "--trace wants a path, not an empty value"),
    refused("EmptyScreenshot", {"--screenshot", ""},
            "--screenshot wants a path, not an empty value"),
    refused("EmptyAudioOut", {"--audio-out", ""}, "--audio-out wants a path, not an empty value"),

    // Outputs that are the run's inputs, by their name or through a link or a second name.
    refused("TraceIsTheRecord", {"--trace", "{dir}/data/VELCOIN.DAT"},
            "--trace {dir}/data/VELCOIN.DAT is {dir}/data/VELCOIN.DAT, which the run must not "
            "overwrite"),
    refused("ScreenshotIsTheLog", {"--screenshot", "{dir}/data/../data/VELMO1.DAT"},
            "--screenshot {dir}/data/../data/VELMO1.DAT is " + kLogPath),
    refused("AudioOutLinksToTheRecord", {"--audio-out", "{dir}/link.wav"},
            "--audio-out {dir}/link.wav is " + kRecordPath, kQuitAtOnce,
            [](const std::filesystem::path& dir) {
                std::filesystem::create_symlink(dir / "data" / "VELCOIN.DAT", dir / "link.wav");
            }),
    refused("TraceIsAHardLinkOfTheRecord", {"--trace", "{dir}/second-name"},
            "--trace {dir}/second-name is " + kRecordPath, kQuitAtOnce,
            [](const std::filesystem::path& dir) {
                std::filesystem::create_hard_link(dir / "data" / "VELCOIN.DAT",
                                                  dir / "second-name");
            }),
    refused("TraceIsTheScript", {"--trace", "{dir}/script.txt"},
            "--trace {dir}/script.txt is {dir}/script.txt"),

    // A trace that cannot be written is a failure, the game itself saved as usual.
    {"TraceOnAFullDisk",
     kGoodRecord,
     kQuitAtOnce,
     {"--trace", "/dev/full"},
     Protection::none,
     2,
     "cannot write the trace /dev/full: No space left on device",
     kQuitSaved,
     {},
     ""},

    // Huge scripts take no more memory than small ones: read a line at a time, a line of at most
    // 4096 characters, and at most 16 keys waiting in the buffer, the rest of a pass's keys lost.
    refused("AScriptLineOfAHundredMillionCharacters", {},
            "script line 2 is longer than 4096 characters", "line 3\nline ",
            [](const std::filesystem::path& dir) {
                std::filesystem::resize_file(dir / "script.txt", 100'000'000);
            }),
    {"TenMillionKeysOnOnePass",
     kGoodRecord,
     "",
     {},
     Protection::none,
     0,
     "",
     // Reel weight 8 and the 16 keys "!" that the buffer held.
     record({250, 2, 3, 4, 5, 6, 0, 24, 9, 10, 0, 0, 0}),
     [](const std::filesystem::path& dir) {
         std::ofstream script(dir / "script.txt", std::ios::binary);
         script << "line 3\n";
         const std::string keys = repeated("key 1 !\n", 10'000);
         for (int i = 0; i < 1000; ++i) script << keys;
         script << "key 2 /\n";
     },
     ""},
    refused("KeysOutOfPassOrder", {},
            "script line 3: 'key 4 0' comes after a key for pass 9; keys go in the order of "
            "their passes",
            "line 3\nkey 9 1\nkey 4 0\n"),
};

using FolderContent = std::map<std::string, std::string>;

// Every entry but the folder's lock file, which a run leaves behind empty: a regular file by
// its bytes (a large one by its size), anything else by its kind.
FolderContent contentOf(const std::filesystem::path& folder) {
    FolderContent content;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == ".velmorantix.lock") continue;
        const auto status = entry.symlink_status();
        if (std::filesystem::is_symlink(status)) {
            content[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        } else if (!std::filesystem::is_regular_file(status)) {
            content[name] = "not a regular file";
        } else if (const auto size = std::filesystem::file_size(entry.path()); size > 1'000'000) {
            content[name] = std::to_string(size) + " bytes";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            content[name] = {std::istreambuf_iterator<char>(in), {}};
        }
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
        write(data() / "VELCOIN.DAT", GetParam().record);
        write(data() / "VELMO1.DAT", kBonusLog);
        write(folder_ / "script.txt", GetParam().script);
        write(folder_ / "victim.txt", kVictim);
        if (GetParam().prepare) GetParam().prepare(folder_);
    }
    void TearDown() override {
        std::filesystem::permissions(data(), std::filesystem::perms::owner_all);
        std::filesystem::remove_all(data() / "VELCOIN.DAT");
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
        for (const std::string& option : GetParam().options) {
            options.arguments.push_back(withFolder(option));
        }
        // Far more than a run needs, far less than reading a huge record whole would take.
        if (!kSanitized) options.memoryLimit = rlim_t{1} << 30;
        return options;
    }

    std::string withFolder(std::string text) const {
        for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
            text.replace(at, 5, folder_.string());
        }
        return text;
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
            case Protection::unwritableFolder:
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
    EXPECT_NE(outcome.err.find(withFolder(input.message)), std::string::npos) << outcome.err;
    if (input.status == 1) {
        // The game's report, then the English line naming the file and the reason.
        const auto report = outcome.err.find("module=VELMO1   at address ");
        ASSERT_NE(report, std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("\n" + withFolder(input.line) + "\n", report), std::string::npos)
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
    std::ifstream victim(folder_ / "victim.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), kVictim);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& row) {
                             return row.param.label;
                         });

}  // namespace
}  // namespace velmo
