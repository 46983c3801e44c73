// Faults and their messages.
#include "platform/fault.h"

#include <cstdio>

namespace velmo {

// Turns a failure's code and place into an exception, and its parts into report text. The raise
// functions build a Fault and throw it, and the name, message and address functions supply the
// words. The description is formatted in the constructor, so the noexcept what() only hands out a
// pointer.
Fault::Fault(FaultCode code, FaultPlace where) : code_(code), place_(where) {
    description_ = "ERR=" + std::to_string(static_cast<int>(code)) + " at " +
                   std::string(faultPlaceName(where));
}

// A case for each place: two places with one address would not compile.
std::string_view faultPlaceName(FaultPlace place) {
    switch (place) {
#define VELMO_FAULT_PLACE_NAME(name, address) \
    case FaultPlace::name:                    \
        return #name;
        VELMO_FAULT_PLACES(VELMO_FAULT_PLACE_NAME)
#undef VELMO_FAULT_PLACE_NAME
    }
    return "";
}

void raiseFault(FaultCode code, FaultPlace where) {
    throw Fault(code, where);
}

// The detail is set after construction, so what() does not include it.
void raiseFileFault(FaultCode code, FaultPlace where, std::string detail) {
    Fault fault(code, where);
    fault.setDetail(std::move(detail));
    throw fault;
}

// The ERR numbers are typed into the literals and must be kept equal to the enum values by hand.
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
    return "";
}

std::string faultAddressText(std::uint32_t address) {
    // Two halves of four digits, a colon and the terminating null fill all ten bytes: 0x3DC51AF6
    // gives "3DC5:1AF6".
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(address >> 16),
                  static_cast<unsigned>(address & 0xFFFFu));
    return text;
}

}  // namespace velmo
