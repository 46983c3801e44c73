// The fault code an action raises; a test failure when it raises none.
#pragma once

#include <gtest/gtest.h>

#include "platform/fault.h"

namespace velmo::testing {

template <typename Action>
FaultCode faultOf(Action&& action) {
    try {
        action();
    } catch (const Fault& fault) {
        return fault.code();
    }
    ADD_FAILURE() << "no fault raised";
    return FaultCode::ArgumentOutOfRange;
}

}  // namespace velmo::testing
