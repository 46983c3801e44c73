// A fresh folder for one test, removed afterwards, with whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace velmo::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& purpose) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("velmo-" + purpose + "-" + std::to_string(::getpid()) + "-" +
                 (test ? std::string(test->name()) : std::string("none")));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// A parameterised case's folder is named after the test, "/" and the case: the "/" makes a
// parent folder of its own, removed by this once the case's folder is gone.
struct CaseParentFolder {
    std::filesystem::path path;
    ~CaseParentFolder() {
        std::error_code ignored;
        if (!path.empty() && path != std::filesystem::temp_directory_path())
            std::filesystem::remove(path, ignored);
    }
};

// The bytes of a saved record holding these numbers, one " N \r\n" line each.
inline std::string recordBytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " \r\n";
    return bytes;
}

// The numbers of a saved record's text, in line order.
inline std::vector<int> recordValues(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<int> values;
    for (int v; in >> v;) values.push_back(v);
    return values;
}

}  // namespace velmo::testing
