// What every fuzz program does when a parser breaks its promise: says which one and aborts, so
// that libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/fault.h"

namespace velmo {

inline void check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// A fault is allowed only with one of the codes the parser may raise.
inline void checkFault(const Fault& fault, std::initializer_list<FaultCode> allowed) {
    for (FaultCode code : allowed) {
        if (fault.code() == code) return;
    }
    std::fprintf(stderr, "unexpected fault ERR=%d\n", static_cast<int>(fault.code()));
    std::abort();
}

}  // namespace velmo
