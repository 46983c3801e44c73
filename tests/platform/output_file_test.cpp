// The one writer of output files, in both of its forms: the nameless temporary file and the named
// one of file systems without nameless files. What each case looks at is the folder: what names
// are in it, and what the files of those names hold, while writing and after.
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/temp_folder.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::TestWithParam<TemporaryForm> {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // The names of the finished files, the temporary file of one being written apart.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> found = names();
        std::erase_if(found, [](const std::string& name) { return name.starts_with("."); });
        return found;
    }
    static void put(OutputFile& file, const std::string& text) {
        ASSERT_TRUE(file.write(text.data(), text.size()));
    }

    // Declared before the case's folder, so removed after it.
    testing::CaseParentFolder parent_;
    testing::TempFolder folder_{"output"};
    void SetUp() override { parent_.path = folder_.path().parent_path(); }
};

TEST_P(OutputFileTest, ANewFileIsNamedOnlyWhenComplete) {
    OutputFile file(GetParam());
    ASSERT_EQ(file.open(path("new.txt")), "");
    put(file, "first part, ");
    file.stream() << "second part";
    file.stream().flush();
    EXPECT_EQ(shownNames(), std::vector<std::string>{});
    // The named form's temporary file is there, hidden, beside the target.
    EXPECT_EQ(names().size(), GetParam() == TemporaryForm::named ? 1u : 0u);
    EXPECT_EQ(file.close(), "");
    EXPECT_EQ(names(), std::vector<std::string>{"new.txt"});
    EXPECT_EQ(folder_.read("new.txt"), "first part, second part");
}

TEST_P(OutputFileTest, ARegularFileIsReplacedWholeAndKeepsItsMode) {
    folder_.write("old.txt", "the old content, longer than the new");
    ASSERT_EQ(::chmod(path("old.txt").c_str(), 0640), 0);
    OutputFile file(GetParam());
    ASSERT_EQ(file.open(path("old.txt")), "");
    put(file, "new");
    EXPECT_EQ(folder_.read("old.txt"), "the old content, longer than the new");
    EXPECT_EQ(file.close(), "");
    EXPECT_EQ(folder_.read("old.txt"), "new");
    EXPECT_EQ(fs::status(path("old.txt")).permissions(), fs::perms(0640));
    EXPECT_EQ(names(), std::vector<std::string>{"old.txt"});
}

TEST_P(OutputFileTest, AFileNeverClosedLeavesTheOldOneAndNothingElse) {
    folder_.write("kept.txt", "old");
    {
        OutputFile file(GetParam());
        ASSERT_EQ(file.open(path("kept.txt")), "");
        put(file, "half of the new");
    }
    EXPECT_EQ(names(), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(folder_.read("kept.txt"), "old");
}

// What stands at the name when the file is opened, or when it is complete.
TEST_P(OutputFileTest, ALinkOrAFolderAtTheNameIsRefusedAndLeftAsItWas) {
    folder_.write("victim.txt", "untouched");
    fs::create_symlink(folder_ / "victim.txt", folder_ / "link.txt");
    fs::create_directory(folder_ / "folder.txt");
    OutputFile file(GetParam());
    EXPECT_EQ(file.open(path("link.txt")), "it is a symbolic link; name the file itself");
    EXPECT_EQ(file.open(path("folder.txt")), "it is a folder");
    EXPECT_EQ(file.open(path("folder.txt") + "/"), "it is a folder");

    // A link put at the name while the file was being written.
    ASSERT_EQ(file.open(path("late.txt")), "");
    put(file, "new");
    fs::create_symlink(folder_ / "victim.txt", folder_ / "late.txt");
    EXPECT_EQ(file.close(), "it is a symbolic link; name the file itself");
    EXPECT_EQ(folder_.read("victim.txt"), "untouched");
    EXPECT_TRUE(fs::is_symlink(folder_ / "late.txt"));
    EXPECT_EQ(names(),
              (std::vector<std::string>{"folder.txt", "late.txt", "link.txt", "victim.txt"}));
}

TEST_P(OutputFileTest, AFreshFileNeverReplacesOne) {
    folder_.write("taken.png", "someone's");
    OutputFile file(GetParam());
    EXPECT_EQ(file.open(path("taken.png"), OutputPlace::fresh), std::strerror(EEXIST));
    ASSERT_EQ(file.open(path("free.png"), OutputPlace::fresh), "");
    put(file, "mine");
    folder_.write("free.png", "came first");
    EXPECT_EQ(file.close(), std::strerror(EEXIST));
    EXPECT_EQ(folder_.read("free.png"), "came first");
    ASSERT_EQ(file.open(path("other.png"), OutputPlace::fresh), "");
    put(file, "mine");
    EXPECT_EQ(file.close(), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"free.png", "other.png", "taken.png"}));
}

TEST_P(OutputFileTest, BytesAlreadyWrittenCanBeRewrittenInATemporaryFileOnly) {
    OutputFile file(GetParam());
    ASSERT_EQ(file.open(path("header.bin")), "");
    put(file, "0000 and the rest");
    ASSERT_TRUE(file.writeAt(0, "1234", 4));
    EXPECT_EQ(file.close(), "");
    EXPECT_EQ(folder_.read("header.bin"), "1234 and the rest");

    // A null device made here, as a device the file is written to directly.
    if (::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device here: " << std::strerror(errno);
    ASSERT_EQ(file.open(path("null")), "");
    EXPECT_TRUE(file.direct());
    EXPECT_FALSE(file.writeAt(0, "1234", 4));
    EXPECT_EQ(file.close(), std::strerror(ESPIPE));
}

// The program's descriptors by name: written through the descriptor, whatever it leads to.
TEST_P(OutputFileTest, ADescriptorsNameWritesThroughTheDescriptor) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        OutputFile file(GetParam());
        ASSERT_EQ(file.open(prefix + std::to_string(ends[1])), "");
        EXPECT_TRUE(file.direct());
        put(file, "through ");
        EXPECT_EQ(file.close(), "");
    }
    ::close(ends[1]);
    char got[64] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 16);
    EXPECT_STREQ(got, "through through ");
    ::close(ends[0]);
    OutputFile file(GetParam());
    EXPECT_EQ(file.open("/dev/fd/" + std::to_string(ends[0])), std::strerror(EBADF));
}

// A full device made in the folder (the system's own is never put at risk): every write fails,
// the device stays.
TEST_P(OutputFileTest, AFullDeviceIsTheFullDisksReason) {
    if (::mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device here: " << std::strerror(errno);
    OutputFile file(GetParam());
    ASSERT_EQ(file.open(path("full")), "");
    const std::string lot(100000, 'x');
    file.stream() << lot;
    EXPECT_FALSE(file.stream().flush());
    EXPECT_TRUE(file.failed());
    EXPECT_FALSE(file.write("more", 4));
    EXPECT_EQ(file.close(), std::strerror(ENOSPC));
    struct stat status {};
    ASSERT_EQ(::lstat(path("full").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    // The same writer on another file starts afresh.
    ASSERT_EQ(file.open(path("after.txt")), "");
    file.stream() << "fine";
    EXPECT_EQ(file.close(), "");
    EXPECT_EQ(folder_.read("after.txt"), "fine");
}

// What a signal handler calls before the program ends: no temporary file is left.
TEST_P(OutputFileTest, UnfinishedOutputsAreRemovedAtASignal) {
    OutputFile file(GetParam());
    ASSERT_EQ(file.open(path("stopped.txt")), "");
    put(file, "half");
    file.stream().flush();
    removeUnfinishedOutputs();
    EXPECT_EQ(names(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Forms, OutputFileTest,
                         ::testing::Values(TemporaryForm::best, TemporaryForm::named),
                         [](const auto& param_info) {
                             return param_info.param == TemporaryForm::best ? "best" : "named";
                         });

}  // namespace
}  // namespace velmo
