// The places that raise a fault, each with the address its report shows.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmo {

// One list of every place: its name and its address. An address belongs to its place, not to a
// line of the source, so a report reads the same however the code around the place moves; a
// new place takes an address no other place has.
#define VELMO_FAULT_PLACES(PLACE)                \
    PLACE(StreakChanceZero, 0x826D4FC8u)         \
    PLACE(MusicMacroRefused, 0xF22F20B6u)        \
    PLACE(CursorOutsideScreen, 0x961C1A4Du)      \
    PLACE(TextColourOutOfRange, 0x8919C73Fu)     \
    PLACE(SpacesCountNegative, 0xE18AF40Cu)      \
    PLACE(MidOutOfRange, 0xDE8AEF53u)            \
    PLACE(GraphicsColourOutOfRange, 0x7E746A6Fu) \
    PLACE(LineShapeUnknown, 0x7E69DD13u)         \
    PLACE(FileChannelOutOfRange, 0xA274B518u)    \
    PLACE(FileUnreadable, 0x2977C834u)           \
    PLACE(FileChannelAlreadyOpen, 0x2777C50Eu)   \
    PLACE(SaveSpaceNotReserved, 0x925209A6u)     \
    PLACE(BonusLogNotEmptied, 0xC8D36D51u)       \
    PLACE(RecordNotReplaced, 0xBFE02B19u)        \
    PLACE(WriteOnReadChannel, 0xBEDDEAEFu)       \
    PLACE(WriteFailed, 0x46C767B8u)              \
    PLACE(ReadOnWriteChannel, 0x3EC75B20u)       \
    PLACE(ReadPastEnd, 0x3DC51AF6u)              \
    PLACE(ReadNumberOutOfRange, 0xB7723F91u)     \
    PLACE(CloseFailed, 0x3F68884Du)              \
    PLACE(SecondSeedRounding, 0x9E7FD75Cu)       \
    PLACE(SecondSeedRemainder, 0xF77A53BAu)

// A place, named in the code that raises there; its value is its address.
enum class FaultPlace : std::uint32_t {
#define VELMO_FAULT_PLACE_ENTRY(name, address) name = address,
    VELMO_FAULT_PLACES(VELMO_FAULT_PLACE_ENTRY)
#undef VELMO_FAULT_PLACE_ENTRY
};

// Every place of the list, in its order.
inline constexpr FaultPlace kEveryFaultPlace[] = {
#define VELMO_FAULT_PLACE_ENTRY(name, address) FaultPlace::name,
    VELMO_FAULT_PLACES(VELMO_FAULT_PLACE_ENTRY)
#undef VELMO_FAULT_PLACE_ENTRY
};

// The 32-bit address the report shows for a place.
constexpr std::uint32_t faultAddress(FaultPlace place) {
    return static_cast<std::uint32_t>(place);
}

// The place's name, e.g. "ReadPastEnd"; empty for a value that is no place.
std::string_view faultPlaceName(FaultPlace place);

}  // namespace velmo
