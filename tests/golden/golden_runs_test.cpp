// The golden runs: fixed runs of the program whose every output is kept in tests/golden/runs.
// Each run folder holds `args` (the command line after the program's name, one line), the input
// files the run starts with (its `script`, a starting VELCOIN.DAT) and `expected/`: `status`,
// `stdout`, `stderr` and every file the run leaves beside its inputs: sounds as the SHA-256 of
// their bytes (`audio.wav.sha256`), pictures by their pixels, the size and the SHA-256 of the
// decoded RGBA rows (`screen.png.pixels`), so that another libpng or zlib compressing them
// otherwise changes nothing. With VELMO_UPDATE_GOLDEN=1 the runs rewrite their `expected/` instead
// (scripts/update-golden.sh); VELMO_GOLDEN_BINARY runs another build. VELMO_GOLDEN_PICTURES=DIR
// keeps every picture that matches its pixels in DIR/RUN/, and a picture that does not is
// compared with the one kept there pixel by pixel.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "golden/golden_diff.h"
#include "golden/png_pixels.h"
#include "golden/sha256.h"

namespace velmo::golden {
namespace {

namespace fs = std::filesystem;

// Runs the built program once for each folder under the runs directory and holds what it leaves
// against the kept outputs. A test copies the folder's inputs to a scratch folder, runs the
// program there in a child process, and gathers the status, streams and files as pairs of name and
// bytes. Those pairs either replace expected/ or are compared with it in both directions, so an
// extra output fails just as a missing one does. The set of input names filled during set-up later
// decides which files count as outputs.
const fs::path kRunsFolder = fs::path(VELMO_SOURCE_DIR) / "tests" / "golden" / "runs";

// A file that cannot be opened reads as an empty string, the same as an empty file, so a caller
// that must tell the two apart has to check for the file first.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

constexpr std::string_view kPixelsSuffix = ".pixels";

std::string pictureName(const std::string& keptName) {
    return keptName.substr(0, keptName.size() - kPixelsSuffix.size());
}

std::string pinOfPicture(const std::string& bytes) {
    const auto pixels = decodePng(bytes);
    return pixels ? pixelsPin(*pixels) : "not a PNG that libpng reads\n";
}

// directory_iterator gives entries in no fixed order, so the names are sorted to keep the order of
// the tests stable. Plain files beside the run folders are passed over.
std::vector<std::string> runNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kRunsFolder)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A variable that is set but empty counts as unset, so clearing it in a shell brings back the
// default build.
std::string programPath() {
    const char* other = std::getenv("VELMO_GOLDEN_BINARY");
    return other && *other ? other : VELMO_BINARY;
}

// Exactly "1" switches updating on; "0", "true" or an empty value leaves the runs comparing.
bool updating() {
    const char* update = std::getenv("VELMO_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

struct RunOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in `folder` with `arguments`, its standard output and error kept beside it.
RunOutcome runProgram(const fs::path& folder, const std::vector<std::string>& arguments) {
    // Both files lie next to the run's folder, not in it, or outputs() would list them among the
    // files the program wrote.
    const fs::path outFile = folder.string() + ".stdout";
    const fs::path errFile = folder.string() + ".stderr";
    std::vector<std::string> words{programPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so that vector must be complete before this
    // loop: growing it later could move the strings and leave argv dangling.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opened before chdir, so that a relative path would still be taken from the test's own
        // directory.
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child leaves by _exit, which neither runs the test program's exit handlers nor
        // flushes its copied output buffers a second time. 126 here and 127 after a failed execv
        // reach the parent as ordinary statuses.
        if (out < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    RunOutcome outcome;
    // A run ended by a signal gets 128 plus its number, as shells report it: signal 11 gives 139.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    outcome.out = readFile(outFile);
    outcome.err = readFile(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return outcome;
}

class GoldenRun : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        source_ = kRunsFolder / GetParam();
        // The process id keeps test processes running side by side out of one another's folders.
        work_ = fs::temp_directory_path() /
                ("velmo-golden-" + std::to_string(::getpid()) + "-" + GetParam());
        // A failed run leaves its folder behind and process ids come round again; copy_file would
        // throw on a file that is already there.
        fs::remove_all(work_);
        fs::create_directories(work_);
        for (const auto& entry : fs::directory_iterator(source_)) {
            const std::string name = entry.path().filename().string();
            // These two belong to the test, so the program does not find them in its folder.
            if (name == "args" || name == "expected") continue;
            fs::copy_file(entry.path(), work_ / name);
            inputs_.insert(name);
        }
    }
    void TearDown() override {
        if (HasFailure()) {
            std::cout << "the run's outputs are kept in " << work_ << "\n";
        } else {
            fs::remove_all(work_);
        }
    }

    // Words are split at white space and quotes have no special meaning, so an argument cannot
    // contain a space. `args` must hold at least one word, because outputs() looks at the first.
    std::vector<std::string> arguments() const {
        std::istringstream in(readFile(source_ / "args"));
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        return words;
    }

    // Everything the run gives, by the name it is kept under in expected/.
    std::vector<std::pair<std::string, std::string>> outputs(const RunOutcome& run) const {
        std::vector<std::pair<std::string, std::string>> kept{
            {"status", std::to_string(run.status) + "\n"}, {"stdout", run.out}};
        // The simulator reports its own speed on standard error.
        if (arguments().front() != "simulate") kept.emplace_back("stderr", run.err);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(work_)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string name = file.filename().string();
            if (name == "script") continue;
            if (file.extension() == ".png") {
                kept.emplace_back(name + std::string(kPixelsSuffix), pinOfPicture(readFile(file)));
            } else if (file.extension() == ".wav") {
                kept.emplace_back(name + ".sha256", sha256Hex(readFile(file)) + "\n");
            } else if (!inputs_.count(name) || readFile(file) != readFile(source_ / name) ||
                       name == "VELCOIN.DAT") {
                kept.emplace_back(name, readFile(file));
            }
        }
        return kept;
    }

    // Where VELMO_GOLDEN_PICTURES keeps this run's `picture`; empty when it is not set.
    fs::path referencePicture(const std::string& picture) const {
        const char* folder = std::getenv("VELMO_GOLDEN_PICTURES");
        return folder && *folder ? fs::path(folder) / GetParam() / picture : fs::path();
    }

    // A picture against its pin: empty when its pixels are the ones kept; else the sizes and hashes
    // and, when VELMO_GOLDEN_PICTURES holds the picture that matched, where the two differ.
    std::string pictureDifference(const std::string& picture, const std::string& want,
                                  const std::string& got) const {
        const fs::path reference = referencePicture(picture);
        if (want == got) {
            if (!reference.empty()) {
                fs::create_directories(reference.parent_path());
                fs::copy_file(work_ / picture, reference, fs::copy_options::overwrite_existing);
            }
            return "";
        }
        const std::string out = picture + " differs in its pixels: expected " +
                                want.substr(0, want.find('\n')) + ", actual " +
                                got.substr(0, got.find('\n'));
        if (reference.empty() || !fs::exists(reference)) {
            return out +
                   " (VELMO_GOLDEN_PICTURES=DIR, given to a build that matches, keeps its "
                   "pictures to tell where they differ)";
        }
        return out + againstReference(reference, picture, want);
    }

    // Where the run's picture differs from the reference, which must be the expected picture.
    std::string againstReference(const fs::path& reference, const std::string& picture,
                                 const std::string& want) const {
        const std::string referenceBytes = readFile(reference);
        if (pinOfPicture(referenceBytes) != want) {
            return " (" + reference.string() + " is not the expected picture either)";
        }
        const auto expected = decodePng(referenceBytes);
        const auto actual = decodePng(readFile(work_ / picture));
        if (!expected || !actual) return "";
        return "; against " + reference.string() + ": " +
               describePixelDifference(*expected, *actual);
    }

    fs::path source_;
    fs::path work_;
    std::set<std::string> inputs_;
};

TEST_P(GoldenRun, GivesTheKeptOutputs) {
    const RunOutcome run = runProgram(work_, arguments());
    const auto actual = outputs(run);
    const fs::path expected = source_ / "expected";
    if (updating()) {
        fs::remove_all(expected);
        fs::create_directories(expected);
        for (const auto& [name, bytes] : actual) writeFile(expected / name, bytes);
        return;
    }
    ASSERT_TRUE(fs::is_directory(expected))
        << expected << " is missing: run scripts/update-golden.sh";
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(expected)) {
        kept.insert(entry.path().filename().string());
    }
    for (const auto& [name, bytes] : actual) {
        if (!kept.count(name)) {
            ADD_FAILURE() << GetParam() << ": the run wrote " << name << ", which is not kept";
            continue;
        }
        kept.erase(name);
        const std::string want = readFile(expected / name);
        if (name.ends_with(kPixelsSuffix)) {
            if (const std::string difference = pictureDifference(pictureName(name), want, bytes);
                !difference.empty()) {
                ADD_FAILURE() << GetParam() << ": " << difference;
            }
        } else if (name.ends_with(".sha256")) {
            EXPECT_EQ(want, bytes)
                << GetParam() << ": " << name.substr(0, name.size() - 7) << " differs (SHA-256)";
        } else {
            if (const std::string difference = describeDifference(name, want, bytes);
                !difference.empty()) {
                ADD_FAILURE() << GetParam() << ": " << difference;
            }
        }
    }
    for (const std::string& name : kept) {
        ADD_FAILURE() << GetParam() << ": the run did not write " << name;
    }
}

// Test names may hold letters, digits and underscores, so hyphens are replaced. Folders called a-b
// and a_b would therefore get the same name, which gtest refuses.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The list comes from the disk when tests are registered, so a new run folder becomes a test
// without a change here.
INSTANTIATE_TEST_SUITE_P(Runs, GoldenRun, ::testing::ValuesIn(runNames()), testName);

}  // namespace
}  // namespace velmo::golden
