// Fuzzes the saved record's reader: the input is VELCOIN.DAT. Read number by number it must end
// in ERR=62 at the end of the file or ERR=6 for a number beyond 16 bits, each number taking at
// least one byte; loaded as the game loads it, a record that loads is written back and read
// again unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/machine.h"
#include "fuzz_check.h"
#include "platform/file_services.h"
#include "record/saved_record.h"

namespace velmo {
namespace {

std::filesystem::path folder;

// Memory-backed when the machine has /dev/shm: the record is written and renamed for every input.
std::filesystem::path makeFolder() {
    std::error_code error;
    const bool shm =
        std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0;
    std::string pattern =
        ((shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
         "velmo-fuzz-XXXXXX")
            .string();
    check(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
    return pattern;
}

void removeFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

void writeRecordFile(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(folder / kSavedRecordFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(static_cast<bool>(out), "the record file can be written");
}

void readEveryNumber(std::size_t size) {
    FileServices files(folder);
    files.openFile(kSavedRecordFile, kRecordChannel, FileMode::read);
    std::size_t numbers = 0;
    try {
        for (;;) {
            files.readNumber(kRecordChannel);
            check(++numbers <= size, "every number read takes at least one byte");
        }
    } catch (const Fault& fault) {
        checkFault(fault, {FaultCode::EndOfFile, FaultCode::Overflow});
    }
    files.closeAll();
}

std::array<int16, 13> fieldsOf(const GameState& g) {
    return {g.Medals,      g.SavedSpare2,     g.BigBonusCount, g.RegularBonusCount, g.SavedSpare5,
            g.SavedSpare6, g.SavedSpare7,     g.ReelWeight,    g.SavedSpare9,       g.SavedSpare10,
            g.BonusMusic,  g.GamesSinceBonus, g.AutoDemo};
}

void loadWriteAndLoadAgain() {
    FileServices files(folder);
    Machine loaded;
    loaded.host.files = &files;
    try {
        loadSavedRecord(loaded);
    } catch (const Fault& fault) {
        checkFault(fault, {FaultCode::EndOfFile, FaultCode::Overflow});
        return;
    }
    writeSavedRecord(loaded);
    Machine again;
    again.host.files = &files;
    loadSavedRecord(again);
    check(fieldsOf(again) == fieldsOf(loaded), "a record written is read back unchanged");
}

}  // namespace
}  // namespace velmo

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmo::folder = velmo::makeFolder();
    std::atexit(velmo::removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmo::writeRecordFile(data, size);
    velmo::readEveryNumber(size);
    velmo::loadWriteAndLoadAgain();
    return 0;
}
