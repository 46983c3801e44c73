// The places that raise faults: each has an address and a name of its own, and the address a
// report shows is its place's, wherever in the code the place raises.
#include "platform/fault_places.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/fault.h"
#include "platform/numbers.h"

namespace velmo {
namespace {

Fault faultRaisedBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const Fault& fault) {
        return fault;
    }
    ADD_FAILURE() << "no fault raised";
    return Fault(FaultCode::ArgumentOutOfRange, FaultPlace::MidOutOfRange);
}

TEST(FaultPlaces, EveryPlaceHasAnAddressAndANameOfItsOwn) {
    std::set<std::uint32_t> addresses;
    std::set<std::string_view> names;
    for (FaultPlace place : kEveryFaultPlace) {
        const std::string_view name = faultPlaceName(place);
        EXPECT_FALSE(name.empty()) << faultAddressText(faultAddress(place));
        EXPECT_TRUE(addresses.insert(faultAddress(place)).second)
            << name << " shares its address " << faultAddressText(faultAddress(place));
        EXPECT_TRUE(names.insert(name).second) << name << " is named twice";
    }
    EXPECT_FALSE(addresses.empty());
}

// The same place raised from different lines, and through a number conversion, gives one
// address: the report does not move when the code around a place does.
TEST(FaultPlaces, TheAddressIsThePlacesWhereverItIsRaised) {
    const FaultPlace place = FaultPlace::ReadPastEnd;
    const std::pair<const char*, std::function<void()>> raisers[] = {
        {"raised", [&] { raiseFault(FaultCode::EndOfFile, place); }},
        {"raised on another line", [&] { raiseFault(FaultCode::EndOfFile, place); }},
        {"raised with a file named", [&] { raiseFileFault(FaultCode::EndOfFile, place, "x"); }},
        {"raised by a conversion", [&] { toInt16(1e9, place); }},
    };
    for (const auto& [label, raise] : raisers) {
        const Fault fault = faultRaisedBy(raise);
        EXPECT_EQ(fault.place(), place) << label;
        EXPECT_EQ(faultAddressText(fault.address()), "3DC5:1AF6") << label;
    }
}

TEST(FaultPlaces, DifferentPlacesReportDifferentAddresses) {
    const Fault first = faultRaisedBy([] { toInt16(1e9, FaultPlace::ReadNumberOutOfRange); });
    const Fault second = faultRaisedBy([] { toInt16(1e9, FaultPlace::SecondSeedRounding); });
    EXPECT_NE(first.address(), second.address());
}

// The description names the place, the same in every build, and no source file.
TEST(FaultPlaces, TheDescriptionNamesTheCodeAndThePlace) {
    const Fault fault = faultRaisedBy([] { modInt(1, 0, FaultPlace::SecondSeedRemainder); });
    EXPECT_STREQ(fault.what(), "ERR=11 at SecondSeedRemainder");
}

}  // namespace
}  // namespace velmo
