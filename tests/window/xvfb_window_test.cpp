// The program in its window as a player meets it: on an X server of its own (Xvfb, no window
// manager), with real key events sent by xdotool and the window's pixels read back with xwd and
// compared with the expected pictures in tests/window/expected (VELMO_UPDATE_PICTURES=1 writes
// them anew). Skipped where Xvfb, xdotool or xwd are missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "png/png_writer.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using namespace std::chrono_literals;

// Every wait below ends at an event: the server's answer, a window, a picture, the program's
// exit. This only bounds a wait for something that never comes, so that a hang fails the test.
constexpr auto kHangGuard = 120s;

const std::filesystem::path kExpected =
    std::filesystem::path(VELMO_SOURCE_DIR) / "tests" / "window" / "expected";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// An xwd dump of a 24-bit TrueColor window as 0x00RRGGBB.
Picture fromXwd(const std::string& bytes) {
    Picture picture;
    if (bytes.size() < 100) return picture;
    const std::uint32_t headerSize = bigEndian(bytes, 0);
    const std::uint32_t byteOrder = bigEndian(bytes, 7 * 4);
    const std::uint32_t bitsPerPixel = bigEndian(bytes, 11 * 4);
    const std::uint32_t bytesPerLine = bigEndian(bytes, 12 * 4);
    const std::uint32_t colours = bigEndian(bytes, 19 * 4);
    picture.width = static_cast<int>(bigEndian(bytes, 4 * 4));
    picture.height = static_cast<int>(bigEndian(bytes, 5 * 4));
    const std::size_t start = headerSize + colours * 12;
    if (bitsPerPixel != 32 || bytes.size() < start + bytesPerLine * picture.height) return {};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = start + y * bytesPerLine + x * 4;
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i) {
                const auto byte =
                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
                v |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));
            }
            picture.rgb.push_back(v & 0xFFFFFFu);
        }
    }
    return picture;
}

class XvfbWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("(command -v Xvfb && command -v xdotool && command -v xwd) >/dev/null") !=
            0) {
            GTEST_SKIP() << "needs Xvfb, xdotool and xwd (scripts/install-deps.sh)";
        }
        std::filesystem::create_directories(folder_ / "data");
        std::filesystem::create_directories(folder_ / "config");
    }

    void TearDown() override {
        for (pid_t pid : {game_, manager_, server_}) {
            if (pid <= 0) continue;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // An X server of `width` by `height`, once it answers; its display number comes back on a
    // pipe, and what it says goes to xvfb.log. It never resets: a server resets when its last
    // client leaves, and drops every connection it has accepted then, the game's included when
    // it connects just as one of the test's own clients (xdotool, xwd) goes.
    void startServer(int width, int height) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        server_ = ::fork();
        if (server_ == 0) {
            ::close(pipe[0]);
            const int log = ::open((folder_ / "xvfb.log").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ::dup2(log, 1);
            ::dup2(log, 2);
            const std::string fd = std::to_string(pipe[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                     "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        // The line ends with the number, or the pipe with the server.
        std::string number;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipe[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << folder_.read("xvfb.log");
        display_ = ":" + number;
        const auto until = std::chrono::steady_clock::now() + kHangGuard;
        while (!answers()) {
            ASSERT_FALSE(ended(server_)) << "Xvfb ended: " << folder_.read("xvfb.log");
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "Xvfb does not answer";
            std::this_thread::sleep_for(20ms);
        }
    }

    // Whether a helper process has ended; it is then forgotten, so that nothing else is killed
    // under its number.
    static bool ended(pid_t& pid) {
        if (::waitpid(pid, nullptr, WNOHANG) != pid) return false;
        pid = 0;
        return true;
    }

    bool answers() const {
        const std::string command =
            "DISPLAY=" + display_ + " xdotool getdisplaygeometry >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // A window manager on the server, openbox, once it has announced itself on the root window.
    void startWindowManager() {
        manager_ = ::fork();
        if (manager_ == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::setenv("DISPLAY", display_.c_str(), 1);
            ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + kHangGuard;
        while (x("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
            ASSERT_FALSE(ended(manager_)) << "openbox ended before it announced itself";
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "openbox did not start";
            std::this_thread::sleep_for(20ms);
        }
    }

    // The window's outer rectangle, its manager's frame included, as "WxH+X+Y"; "" while the
    // manager has not framed it.
    std::string frameGeometry() const {
        const std::string info = x("xwininfo -id " + window_);
        const std::string extents = x("xprop -id " + window_ + " _NET_FRAME_EXTENTS");
        std::smatch at, size, frame;
        if (!std::regex_search(info, at,
                               std::regex("Absolute upper-left X: +(-?\\d+)[^]*"
                                          "Absolute upper-left Y: +(-?\\d+)")) ||
            !std::regex_search(info, size, std::regex("Width: (\\d+)[^]*Height: (\\d+)")) ||
            !std::regex_search(extents, frame, std::regex("= (\\d+), (\\d+), (\\d+), (\\d+)"))) {
            return "";
        }
        const auto n = [](const std::ssub_match& m) { return std::stoi(m.str()); };
        const int left = n(frame[1]), right = n(frame[2]), top = n(frame[3]), bottom = n(frame[4]);
        if (left + right + top + bottom == 0) return "";
        return std::to_string(n(size[1]) + left + right) + "x" +
               std::to_string(n(size[2]) + top + bottom) + "+" + std::to_string(n(at[1]) - left) +
               "+" + std::to_string(n(at[2]) - top);
    }

    // The program with `arguments`, on the server, with a config folder of the test's own and
    // the `environment`'s variables ("NAME=value ...") besides. The locale is Japanese unless
    // the environment says otherwise, so the game speaks as the machine did.
    void startGame(const std::string& arguments, const std::string& environment = "") {
        // Under AddressSanitizer, what the system's libraries keep to the end is no leak of ours.
        const std::string leaks = std::string(" LSAN_OPTIONS=print_suppressions=0:suppressions=") +
                                  VELMO_SOURCE_DIR + "/tests/window/lsan-system-libraries.supp";
        const std::string command =
            "exec env -u SDL_VIDEODRIVER -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 DISPLAY=" +
            display_ + leaks +
            " SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (folder_ / "config").string() + " " +
            environment + " " + VELMO_BINARY + " --data-dir " + (folder_ / "data").string() +
            " --clock 12:00:00.00 " + arguments + " 2>" + (folder_ / "stderr").string() +
            " >/dev/null";
        game_ = ::fork();
        if (game_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The window, or the program's end without one.
        window_.clear();
        status_ = -1;
        const auto until = std::chrono::steady_clock::now() + kHangGuard;
        while (window_.empty()) {
            const std::string found = x("xdotool search --name '^VELMORANTIX'");
            window_ = found.substr(0, found.find('\n'));
            if (!window_.empty()) break;
            ASSERT_FALSE(gameEnded())
                << "the game ended without a window: " << folder_.read("stderr") << serverState();
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "no window";
            std::this_thread::sleep_for(20ms);
        }
    }

    // Whether the server is still up, with what it has said, for a failure's message.
    std::string serverState() {
        const bool gone = server_ <= 0 || ended(server_);
        return std::string("\nXvfb on ") + display_ + (gone ? " has ended" : " is running") +
               "; it said: " + folder_.read("xvfb.log");
    }

    // Whether the program has ended; its exit status is kept for finish().
    bool gameEnded() {
        if (game_ <= 0) return true;
        int raw = 0;
        if (::waitpid(game_, &raw, WNOHANG) != game_) return false;
        game_ = 0;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return true;
    }

    // Runs an X client on the server and gives its output.
    std::string x(const std::string& command) const {
        const std::string out = (folder_ / "x.out").string();
        // A client that fails leaves its output short or empty, which the callers check.
        [[maybe_unused]] const int status = std::system(
            ("DISPLAY=" + display_ + " " + command + " >" + out + " 2>/dev/null").c_str());
        return folder_.read("x.out");
    }

    void key(const std::string& name) const { x("xdotool key --window " + window_ + " " + name); }

    Picture grab() const {
        x("xwd -silent -id " + window_ + " -out " + (folder_ / "grab.xwd").string());
        return fromXwd(folder_.read("grab.xwd"));
    }

    // The window's geometry as "WxH+X+Y".
    std::string geometry() const {
        const std::string info = x("xdotool getwindowgeometry " + window_);
        std::smatch m;
        if (!std::regex_search(
                info, m, std::regex("Position: (-?\\d+),(-?\\d+)[^]*Geometry: (\\d+)x(\\d+)")))
            return info;
        return m[3].str() + "x" + m[4].str() + "+" + m[1].str() + "+" + m[2].str();
    }

    // Waits for the window to show the expected picture `name`.png.
    void expectPicture(const std::string& name) {
        const auto expectedFile = kExpected / (name + ".png");
        const auto actualFile = folder_ / (name + ".png");
        std::string want;
        {
            std::ifstream in(expectedFile, std::ios::binary);
            want.assign(std::istreambuf_iterator<char>(in), {});
        }
        // A picture being made anew is taken once the screen has had a while to settle.
        const bool update = std::getenv("VELMO_UPDATE_PICTURES") != nullptr;
        const auto until = std::chrono::steady_clock::now() + (update ? 20s : kHangGuard);
        while (std::chrono::steady_clock::now() < until && !gameEnded()) {
            const Picture picture = grab();
            if (!picture.rgb.empty()) {
                writePng(actualFile, picture.rgb.data(), picture.width, picture.height);
                if (folder_.read(name + ".png") == want) return;
            }
            std::this_thread::sleep_for(100ms);
        }
        if (update) {
            std::filesystem::copy_file(actualFile, expectedFile,
                                       std::filesystem::copy_options::overwrite_existing);
            return;
        }
        const auto kept =
            std::filesystem::temp_directory_path() / ("velmo-actual-" + name + ".png");
        std::filesystem::copy_file(actualFile, kept,
                                   std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << "the window does not show " << expectedFile << "; it shows " << kept;
    }

    // Waits for the program to end; its exit status (-1 when a signal ended it or it does not
    // end).
    int finish() {
        const auto until = std::chrono::steady_clock::now() + kHangGuard;
        while (!gameEnded()) {
            if (std::chrono::steady_clock::now() >= until) return -1;
            std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

    void terminate() const {
        if (game_ > 0) ::kill(game_, SIGTERM);
    }

    // The machine's screen is up, past the menu: the box under the reel window is drawn.
    static bool showsTheMachine(const Picture& picture) {
        return picture.width == 640 && picture.rgb.size() == 640u * 400u &&
               picture.rgb[195 * 640 + 560] != 0;
    }
    // A notice is shown at the foot: a whole row in its frame's colour.
    static bool showsANotice(const Picture& picture) {
        for (int y = picture.height - 1; y >= picture.height / 2; --y) {
            const auto row = picture.rgb.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
            if (std::all_of(row, row + picture.width,
                            [](std::uint32_t c) { return c == 0x00FFFF; }))
                return true;
        }
        return false;
    }

    // Polls `done` until it holds; false when the program ended first.
    template <typename Done>
    bool waitFor(Done done) {
        const auto until = std::chrono::steady_clock::now() + kHangGuard;
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            if (gameEnded()) return done();
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    static std::string record(std::initializer_list<int> values) {
        return testing::recordBytes(values);
    }
    static std::vector<int> numbers(const std::string& text) { return testing::recordValues(text); }
    // The medals after each game of a trace.
    static std::vector<int> gamesIn(const std::string& trace) {
        std::vector<int> medals;
        const std::regex game("\"game\":[0-9]+.*\"medals\":([0-9]+)");
        for (std::sregex_iterator it(trace.begin(), trace.end(), game), end; it != end; ++it)
            medals.push_back(std::stoi((*it)[1].str()));
        return medals;
    }

    testing::TempFolder folder_{"xvfb"};
    std::string display_;
    std::string window_;
    pid_t server_ = 0;
    pid_t manager_ = 0;
    pid_t game_ = 0;
    int status_ = -1;  // the program's exit status, once it has ended
};

// The server the tests start keeps its state when its last client leaves: a server that reset
// then would drop the game's connection whenever it came as one of the test's clients went.
TEST_F(XvfbWindowTest, TheServerDoesNotResetWhenItsLastClientLeaves) {
    startServer(640, 480);
    x("xprop -root -f VELMO_MARK 8s -set VELMO_MARK kept");
    EXPECT_NE(x("xprop -root VELMO_MARK").find("\"kept\""), std::string::npos) << serverState();
}

TEST_F(XvfbWindowTest, TheHelpShowsTheKeysAndWhatTheGameSaysInEnglish) {
    startServer(1024, 768);
    folder_.write("script", "# no answer: the menu waits\n");
    ASSERT_NO_FATAL_FAILURE(startGame("--scale 1 --script " + (folder_ / "script").string()));
    // The first screen names the help's key and the language's, until either is pressed.
    expectPicture("menu-hint");
    key("F1");
    expectPicture("help-keys");
    key("F1");
    expectPicture("help-messages-1");
    key("F1");
    expectPicture("help-messages-2");
    key("F1");
    expectPicture("menu");
    key("F1");
    key("Escape");
    expectPicture("menu");
    terminate();
    EXPECT_EQ(finish(), 0);
}

// The first screen's language: the command line's, the settings file's, or the locale's.
TEST_F(XvfbWindowTest, TheFirstScreenSpeaksTheLanguageAskedForOrTheLocales) {
    struct Case {
        const char* arguments;
        const char* settings;
        const char* environment;
        const char* picture;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"--english", "", "", "menu-english"},
             {"", "", "LANG=en_GB.UTF-8", "menu-english"},
             {"", "", "LANG=C.UTF-8", "menu-english"},
             {"", "", "LANG=en_GB.UTF-8 LC_MESSAGES=ja_JP.UTF-8", "menu-hint"},
             {"", "", "LANG=en_GB.UTF-8 LC_ALL=ja_JP.eucJP", "menu-hint"},
             {"", "english = false\n", "LANG=en_GB.UTF-8", "menu-hint"},
             {"", "english = true\n", "", "menu-english"},
             {"--japanese", "english = true\n", "LANG=en_GB.UTF-8", "menu-hint"},
         }) {
        SCOPED_TRACE(std::string(c.arguments) + " | " + c.settings + " | " + c.environment);
        startServer(1024, 768);
        std::filesystem::create_directories(folder_ / "config" / "velmorantix");
        folder_.write("config/velmorantix/velmorantix.conf", c.settings);
        folder_.write("script", "# no answer: the menu waits\n");
        ASSERT_NO_FATAL_FAILURE(startGame(
            "--scale 1 " + std::string(c.arguments) + " --script " + (folder_ / "script").string(),
            c.environment));
        expectPicture(c.picture);
        terminate();
        EXPECT_EQ(finish(), 0);
        ::kill(server_, SIGKILL);
        ::waitpid(server_, nullptr, 0);
        server_ = 0;
    }
}

// F2 switches the game's texts at any moment: the menu drawn again after a wrong answer is in
// the other language, and so is the machine's screen after it; the choice is kept.
TEST_F(XvfbWindowTest, F2SwitchesTheGamesTextsWhereTheyAreNextDrawn) {
    startServer(1024, 768);
    folder_.write("script", "# no answer: the menu waits\n");
    ASSERT_NO_FATAL_FAILURE(
        startGame("--scale 1 --script " + (folder_ / "script").string(), "VELMO_HOLD_NOTICES=1"));
    expectPicture("menu-hint");
    key("F2");
    key("4");
    key("Return");
    expectPicture("menu-switched-english");
    key("F2");
    key("4");
    key("Return");
    expectPicture("menu-switched-japanese");
    terminate();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(folder_.read("config/velmorantix/velmorantix.conf"), "english = false\n");
}

TEST_F(XvfbWindowTest, AfterTheQuitKeyTheWindowSaysTheRecordIsSaved) {
    startServer(1024, 768);
    folder_.write("script", "line 3\nkey 3 /\n");
    ASSERT_NO_FATAL_FAILURE(startGame("--scale 1 --script " + (folder_ / "script").string()));
    expectPicture("record-saved");
    key("space");
    EXPECT_EQ(finish(), 0);
    EXPECT_FALSE(folder_.read("data/VELCOIN.DAT").empty());
}

// A pause in the middle of the first game, by P or by the help (a lever pressed behind the help
// is not taken): the game goes on afterwards to the same end as a headless run of the same
// script, only later by the time paused. Each step waits for what the window shows, so a loaded
// machine only makes it slower.
struct PauseCase {
    const char* pause;
    const char* behind;  // a key pressed while paused, "" for none
    const char* resume;
};
class PauseTest : public XvfbWindowTest, public ::testing::WithParamInterface<PauseCase> {};
INSTANTIATE_TEST_SUITE_P(ByTheKeyOrTheHelp, PauseTest,
                         ::testing::Values(PauseCase{"p", "", "p"},
                                           PauseCase{"F1", "0", "Escape"}));

TEST_P(PauseTest, APauseHoldsTheGameAndChangesNothingInIt) {
    startServer(1024, 768);
    folder_.write("script",
                  "line 3\nkey 3 0\nkey 140 1\nkey 150 2\nkey 160 3\nkey 170 /\nkey 171 x\n");
    const std::string trace = " --trace " + (folder_ / "data" / "trace.jsonl").string();
    ASSERT_NO_FATAL_FAILURE(
        startGame("--scale 1 --script " + (folder_ / "script").string() + trace));
    ASSERT_TRUE(waitFor([&] { return showsTheMachine(grab()); }));
    key(GetParam().pause);
    if (std::string(GetParam().pause) == "p") {
        ASSERT_TRUE(waitFor([&] { return showsANotice(grab()); }));
    } else {
        // The help stands on a plain background: its picture is the same over any screen.
        expectPicture("help-keys");
    }
    const auto pausedAt = std::chrono::steady_clock::now();
    if (*GetParam().behind) key(GetParam().behind);
    // The pause is held a while: the time it was seen held is what the game is late by.
    std::this_thread::sleep_for(1s);
    const auto held = std::chrono::steady_clock::now() - pausedAt;
    key(GetParam().resume);
    ASSERT_EQ(finish(), 0);
    const std::string windowTrace = folder_.read("data/trace.jsonl");

    std::filesystem::create_directories(folder_ / "headless");
    const std::string headless = std::string(VELMO_BINARY) + " --headless --script " +
                                 (folder_ / "script").string() + " --data-dir " +
                                 (folder_ / "headless").string() + " --clock 12:00:00.00 --trace " +
                                 (folder_ / "headless" / "trace.jsonl").string();
    ASSERT_EQ(std::system(headless.c_str()), 0);
    const std::regex times(",\"t_ms\":[0-9]+");
    EXPECT_EQ(std::regex_replace(windowTrace, times, ""),
              std::regex_replace(folder_.read("headless/trace.jsonl"), times, ""));
    EXPECT_EQ(folder_.read("data/VELCOIN.DAT"), folder_.read("headless/VELCOIN.DAT"));
    EXPECT_EQ(folder_.read("data/VELMO1.DAT"), folder_.read("headless/VELMO1.DAT"));
    // The game was paid at pass 160 or later, at 28 passes a second, after the pause.
    const std::string last = windowTrace.substr(windowTrace.rfind("\"t_ms\":") + 7);
    EXPECT_GE(std::stoll(last),
              160 * 1000 / 28 + std::chrono::duration_cast<std::chrono::milliseconds>(held).count())
        << windowTrace;
}

// The help holds the game while it is open and keeps the game's keys from it: the lever pressed
// behind it takes no medals.
TEST_F(XvfbWindowTest, TheHelpHoldsTheGameAndTakesItsKeys) {
    startServer(1024, 768);
    folder_.write("data/VELCOIN.DAT", record({36, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
    folder_.write("script", "line 3\n");
    ASSERT_NO_FATAL_FAILURE(startGame("--scale 1 --script " + (folder_ / "script").string()));
    ASSERT_TRUE(waitFor([&] { return showsTheMachine(grab()); }));
    key("F1");
    key("0");
    key("Escape");
    key("slash");
    ASSERT_TRUE(waitFor([&] { return showsANotice(grab()); }));
    key("space");
    EXPECT_EQ(finish(), 0);
    const std::vector<int> saved = numbers(folder_.read("data/VELCOIN.DAT"));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0], 36);
}

// The window destroyed from outside (xkill, a session ending) while the demonstration plays:
// every game paid is in the record, and the game in play is saved as for SIGTERM, its bet taken.
TEST_F(XvfbWindowTest, AWindowClosedFromOutsideKeepsEveryGame) {
    startServer(1024, 768);
    folder_.write("data/VELCOIN.DAT", record({20000, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 1}));
    folder_.write("script", "line 3\n");
    const std::string trace = " --trace " + (folder_ / "data" / "trace.jsonl").string();
    ASSERT_NO_FATAL_FAILURE(
        startGame("--scale 1 --script " + (folder_ / "script").string() + trace));
    // Each game paid is saved: the record seen in three forms is the start's and two saves.
    std::set<std::string> records;
    std::string latest;
    ASSERT_TRUE(waitFor([&] {
        latest = folder_.read("data/VELCOIN.DAT");
        records.insert(latest);
        return records.size() >= 3;
    }));
    const int kept = numbers(latest).at(0);
    x("xdotool windowclose " + window_);
    EXPECT_EQ(finish(), 1);
    const std::vector<int> paid = gamesIn(folder_.read("data/trace.jsonl"));
    EXPECT_NE(std::find(paid.begin() + 1, paid.end(), kept), paid.end())
        << kept << ": the record is saved after a game from the second on";
    const std::string err = folder_.read("stderr");
    EXPECT_NE(err.find("the window was closed from outside"), std::string::npos) << err;
    EXPECT_NE(err.find("the game was saved"), std::string::npos) << err;
    const std::vector<int> games = gamesIn(folder_.read("data/trace.jsonl"));
    const std::vector<int> saved = numbers(folder_.read("data/VELCOIN.DAT"));
    ASSERT_EQ(saved.size(), 13u);
    // The last game paid, less the bet of the one in play.
    EXPECT_LT(saved[0], games.back());
    EXPECT_GE(saved[0], games.back() - 3);
}

TEST_F(XvfbWindowTest, TheSettingsChangedInTheGameAreKeptForTheNextRun) {
    startServer(1024, 768);
    std::filesystem::create_directories(folder_ / "config" / "velmorantix");
    folder_.write("config/velmorantix/velmorantix.conf",
                  "# my settings\nvolume = 30\ncolour = green\n");
    folder_.write("script", "# no answer: the menu waits\n");
    // The last notice stays, so that its picture does not hang on how soon it is taken.
    ASSERT_NO_FATAL_FAILURE(
        startGame("--scale 1 --script " + (folder_ / "script").string(), "VELMO_HOLD_NOTICES=1"));
    key("F10");
    key("F8");
    key("F8");
    expectPicture("volume-notice");
    // Once the server has resized the window, its event is on the program's connection, ahead
    // of the help's key, whose picture then says the program has taken both.
    x("xdotool windowsize --sync " + window_ + " 800 500");
    const Picture resized = grab();
    key("F1");
    ASSERT_TRUE(waitFor([&] {
        const Picture now = grab();
        return now.width == 800 && now.rgb != resized.rgb;
    }));
    terminate();
    EXPECT_EQ(finish(), 0);
    const std::string config = folder_.read("config/velmorantix/velmorantix.conf");
    EXPECT_TRUE(
        config.starts_with("# my settings\nvolume = 50\n"
                           "colour = green  # not used by velmorantix: unknown setting\n"
                           "mute = true\n"))
        << config;
    EXPECT_NE(config.find("window_width = 800\nwindow_height = 500\n"), std::string::npos)
        << config;
    const std::string err = folder_.read("stderr");
    EXPECT_NE(err.find("velmorantix.conf:3: unknown setting 'colour' (kept in the file)"),
              std::string::npos)
        << err;

    // The next run opens at the size kept, keeps the file as it is, and says nothing more of
    // the line it marked.
    ASSERT_NO_FATAL_FAILURE(startGame("--script " + (folder_ / "script").string()));
    EXPECT_EQ(geometry().substr(0, 7), "800x500");
    terminate();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(folder_.read("config/velmorantix/velmorantix.conf"), config);
    EXPECT_EQ(folder_.read("stderr").find("colour"), std::string::npos) << folder_.read("stderr");
}

// Keys bound in the settings file work beside the documented ones, and the help shows them.
TEST_F(XvfbWindowTest, KeysBoundInTheSettingsFileWork) {
    startServer(1024, 768);
    std::filesystem::create_directories(folder_ / "config" / "velmorantix");
    folder_.write("config/velmorantix/velmorantix.conf",
                  "key.help = F2\nkey.pause = F5\nkey.lever = Space\nkey.stop_left = Left\n");
    folder_.write("script", "# no answer: the menu waits\n");
    ASSERT_NO_FATAL_FAILURE(startGame("--scale 1 --script " + (folder_ / "script").string()));
    key("F2");
    expectPicture("help-keys-bound");
    key("Escape");
    key("F5");
    expectPicture("menu-paused");
    key("F5");
    expectPicture("menu");
    terminate();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(folder_.read("stderr"), "");
}

TEST_F(XvfbWindowTest, WithTheSettingTheGamePausesWhenTheWindowLosesTheFocus) {
    startServer(1024, 768);
    std::filesystem::create_directories(folder_ / "config" / "velmorantix");
    folder_.write("config/velmorantix/velmorantix.conf", "pause_on_focus_loss = true\n");
    folder_.write("script", "# no answer: the menu waits\n");
    ASSERT_NO_FATAL_FAILURE(startGame("--scale 1 --script " + (folder_ / "script").string()));
    x("xdotool windowfocus --sync " + window_);
    expectPicture("menu-hint");
    const std::string root = x("xwininfo -root");
    std::smatch id;
    ASSERT_TRUE(std::regex_search(root, id, std::regex("Window id: (0x[0-9a-f]+)")));
    x("xdotool windowfocus " + id[1].str());
    expectPicture("menu-paused");
    x("xdotool windowfocus --sync " + window_);
    expectPicture("menu-hint");
    terminate();
    EXPECT_EQ(finish(), 0);
}

TEST_F(XvfbWindowTest, FullscreenWithoutAWindowManagerShowsTheWholePicture) {
    startServer(1024, 768);
    folder_.write("script", "# no answer: the menu waits\n");
    ASSERT_NO_FATAL_FAILURE(
        startGame("--fullscreen --scale 1 --english --script " + (folder_ / "script").string()));
    expectPicture("fullscreen-menu-english");
    EXPECT_EQ(geometry(), "1024x768+0+0");
    key("F11");
    EXPECT_TRUE(waitFor([&] { return geometry().substr(0, 7) == "640x400"; })) << geometry();
    terminate();
    EXPECT_EQ(finish(), 0);
}

TEST_F(XvfbWindowTest, TheFirstWindowFitsTheDesktop) {
    startServer(1024, 600);
    folder_.write("script", "# no answer: the menu waits\n");
    ASSERT_NO_FATAL_FAILURE(startGame("--scale 3 --script " + (folder_ / "script").string()));
    // 1024x600 less room for a frame, at the picture's shape, its title bar on the screen.
    EXPECT_EQ(geometry(), "883x552+70+40");
    terminate();
    EXPECT_EQ(finish(), 0);
}

// Under a window manager the frame it adds (its title bar above all) lies on the screen too.
TEST_F(XvfbWindowTest, UnderAWindowManagerTheFirstWindowAndItsFrameFitTheScreen) {
    if (std::system("command -v openbox >/dev/null") != 0) {
        GTEST_SKIP() << "needs openbox (scripts/install-deps.sh)";
    }
    startServer(1366, 768);
    startWindowManager();
    folder_.write("script", "# no answer: the menu waits\n");
    ASSERT_NO_FATAL_FAILURE(startGame("--scale 2 --script " + (folder_ / "script").string()));
    std::string outer;
    const auto onTheScreen = [&] {
        outer = frameGeometry();
        std::smatch m;
        if (!std::regex_match(outer, m, std::regex("(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"))) {
            return false;
        }
        const int width = std::stoi(m[1]), height = std::stoi(m[2]);
        const int left = std::stoi(m[3]), top = std::stoi(m[4]);
        return left >= 0 && top >= 0 && left + width <= 1366 && top + height <= 768;
    };
    EXPECT_TRUE(waitFor(onTheScreen)) << "the frame is at " << outer;
    terminate();
    EXPECT_EQ(finish(), 0);
}

// With no display, or one that cannot be reached, the program says so first and alone, naming
// the display, and ends with a way out.
TEST(NoDisplay, TheWindowIsRefusedWithAWayOut) {
    const struct {
        const char* environment;
        const char* said;
    } cases[] = {
        {"-u DISPLAY", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"DISPLAY=:99", "the X display :99 could not be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        testing::TempFolder folder("nodisplay");
        const std::string command =
            "timeout 20 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR " +
            std::string(c.environment) + " XDG_CONFIG_HOME=" + folder.path().string() + " " +
            VELMO_BINARY + " --data-dir " + folder.path().string() + " 2>" +
            (folder / "stderr").string();
        const int raw = std::system(command.c_str());
        const std::string said = folder.read("stderr");
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << said;
        EXPECT_EQ(said.rfind("velmorantix: cannot open the window: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_NE(said.find("--headless"), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace velmo
