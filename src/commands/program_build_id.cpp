// Found among the program's own loaded segments (dl_iterate_phdr's first object is the program),
// in its PT_NOTE segments: no file is read.
#include "commands/program_build_id.h"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstring>

namespace velmo {
namespace {

constexpr std::size_t align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// The build ID in one note segment of `size` bytes at `notes`.
std::string buildIdIn(const unsigned char* notes, std::size_t size) {
    std::size_t at = 0;
    while (at < size && size - at >= sizeof(ElfW(Nhdr))) {
        ElfW(Nhdr) note;
        std::memcpy(&note, notes + at, sizeof note);
        const std::size_t name = at + sizeof note;
        const std::size_t desc = name + align4(note.n_namesz);
        if (desc > size || note.n_descsz > size - desc) return "";
        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
            std::memcmp(notes + name, "GNU", 4) == 0) {
            static constexpr char kHex[] = "0123456789abcdef";
            std::string hex;
            for (std::size_t i = 0; i < note.n_descsz; ++i) {
                hex += kHex[notes[desc + i] >> 4];
                hex += kHex[notes[desc + i] & 15];
            }
            return hex;
        }
        at = desc + align4(note.n_descsz);
    }
    return "";
}

int fromProgram(struct dl_phdr_info* info, std::size_t, void* found) {
    auto& id = *static_cast<std::string*>(found);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum && id.empty(); ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        id = buildIdIn(reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr),
                       segment.p_memsz);
    }
    return 1;  // the program alone, not the libraries after it
}

}  // namespace

const std::string& programBuildId() {
    static const std::string id = [] {
        std::string found;
        dl_iterate_phdr(fromProgram, &found);
        return found;
    }();
    return id;
}

}  // namespace velmo
