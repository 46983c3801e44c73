// Outside bytes as a message shows them: control bytes and broken UTF-8 escaped, good UTF-8
// kept, a long value cut with its length told.
#include "platform/shown_text.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(ShownTextTest, ControlBytesAreEscapedAndLongValuesCut) {
    const std::pair<std::string, std::string> cases[] = {
        {"day.jsonl", "day.jsonl"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x1b[2J\x07\x7f", "\\x1B[2J\\x07\\x7F"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"\xe3\x83\xa1\xe3\x83\x80\xe3\x83\xab", "\xe3\x83\xa1\xe3\x83\x80\xe3\x83\xab"},  // メダル
        {"\xc2\x9b"
         "1m",
         "\\xC2\\x9B1m"},  // C1's CSI in UTF-8
        {"\x9b"
         "1m",
         "\\x9B1m"},                          // and alone
        {"\xc0\xaf", "\\xC0\\xAF"},           // an overlong slash
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xe3\x83", "\\xE3\\x83"},           // cut short
        {std::string(200, 'x'), std::string(200, 'x')},
        {std::string(201, 'x'), std::string(200, 'x') + "... (201 bytes)"},
        {std::string(300, '\x01'),
         [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "\\x01";
             return s + "... (300 bytes)";
         }()},
    };
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(shownText(bytes), shown) << shown;
}

}  // namespace
}  // namespace velmo
