// Faults and their messages.
#include "platform/fault.h"

#include <cstdio>

namespace velmo {
namespace {

// FNV-1a over "file:line": stable across runs and builds of the same source.
std::uint32_t locationHash(const SourcePlace& where) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](std::string_view text) {
        // Unsigned bytes keep a non-ASCII path character from being sign-extended into the upper
        // bits of the hash.
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 16777619u;
        }
    };
    std::string_view file = where.file_name();
    // Cuts what stands before the last "src/", so /a/src/platform/x.cpp hashes as
    // src/platform/x.cpp wherever the tree is built. A path without it is hashed whole.
    if (auto slash = file.rfind("src/"); slash != std::string_view::npos) file.remove_prefix(slash);
    mix(file);
    mix(":");
    mix(std::to_string(where.line()));
    return hash;
}

}  // namespace

// The description keeps the path uncut, unlike the address.
Fault::Fault(FaultCode code, SourcePlace where) : code_(code), address_(locationHash(where)) {
    description_ = "ERR=" + std::to_string(static_cast<int>(code)) + " at " + where.file_name() +
                   ":" + std::to_string(where.line());
}

void raiseFault(FaultCode code, SourcePlace where) {
    throw Fault(code, where);
}

void raiseFileFault(FaultCode code, std::string detail, SourcePlace where) {
    Fault fault(code, where);
    // Set before the throw, because throwing copies the object and later changes to this local
    // would not reach the handler.
    fault.setDetail(std::move(detail));
    throw fault;
}

std::string_view faultMessage(FaultCode code) {
    switch (code) {
        case FaultCode::ArgumentOutOfRange:
            return "引数が許される範囲ではありません(ERR=5)";
        case FaultCode::Overflow:
            return "計算結果がオーバーフローしました(ERR=6)";
        case FaultCode::DivisionByZero:
            return "0 で除算しました(ERR=11)";
        case FaultCode::FileNotFound:
            return "ファイルが見つかりません(ERR=53)";
        case FaultCode::DiskFull:
            return "ディスクに書き込むスペースがありません(ERR=61)";
        case FaultCode::EndOfFile:
            return "ファイルの終わりに達しました(ERR=62)";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "";
}

std::string faultAddressText(std::uint32_t address) {
    // Two groups of four digits, the colon and the terminator fill the ten bytes exactly:
    // 0x0012ABCD gives "0012:ABCD".
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(address >> 16),
                  static_cast<unsigned>(address & 0xFFFFu));
    return text;
}

}  // namespace velmo
