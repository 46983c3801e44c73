// Faults: the platform failures that end the program with the game's fault report.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include "platform/fault_places.h"

namespace velmo {

enum class FaultCode : int {
    ArgumentOutOfRange = 5,
    Overflow = 6,
    DivisionByZero = 11,
    FileNotFound = 53,
    DiskFull = 61,
    EndOfFile = 62,
};

// Thrown by a service that fails; the front end catches it, prints the fault report and ends
// the program. Carries the place of the fault so the report can name it.
class Fault : public std::exception {
public:
    Fault(FaultCode code, FaultPlace where);

    FaultCode code() const { return code_; }
    FaultPlace place() const { return place_; }
    // The 32-bit code location the report shows: the place's own address.
    std::uint32_t address() const { return faultAddress(place_); }
    const char* what() const noexcept override { return description_.c_str(); }

    // For a file fault: "cannot save /path/VELCOIN.DAT: Permission denied", the English line
    // the report adds on stderr; empty for any other fault.
    const std::string& detail() const { return detail_; }
    void setDetail(std::string detail) { detail_ = std::move(detail); }

private:
    FaultCode code_;
    FaultPlace place_;
    std::string description_;
    std::string detail_;
};

[[noreturn]] void raiseFault(FaultCode code, FaultPlace where);
// The same with the file and the reason named for stderr.
[[noreturn]] void raiseFileFault(FaultCode code, FaultPlace where, std::string detail);

// The report's message for a code, as UTF-8 text, e.g. "ファイルが見つかりません(ERR=53)".
std::string_view faultMessage(FaultCode code);

// The location in the report's "XXXX:XXXX" form (upper-case hexadecimal).
std::string faultAddressText(std::uint32_t address);

}  // namespace velmo
