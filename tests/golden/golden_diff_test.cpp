// The golden runs' helpers: the picture and sound hashes, and the readable difference.
#include <gtest/gtest.h>

#include "golden/golden_diff.h"
#include "golden/sha256.h"

namespace velmo::golden {
namespace {

// Checks the two helpers of the golden runs on small inputs held in the test itself. The hash is
// compared with the standard's known digests, for lengths that need one block, two blocks and
// many. The difference text is searched for the parts that matter, or compared whole where it is a
// single field's message.
TEST(Sha256, GivesTheStandardDigests) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits in the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'),
         "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases) EXPECT_EQ(sha256Hex(c.bytes), c.digest) << c.bytes.size();
}

TEST(GoldenDiff, NamesTheLineAndTheFieldThatDiffer) {
    const std::string want = "{\"a\":1}\n{\"game\":2,\"stops\":[4,5,6],\"big\":0}\n";
    const std::string got = "{\"a\":1}\n{\"game\":2,\"stops\":[4,7,6],\"big\":0}\n";
    const std::string text = describeDifference("trace.jsonl", want, got);
    EXPECT_NE(text.find("trace.jsonl differs at line 2"), std::string::npos) << text;
    EXPECT_NE(text.find("field stops[1]: expected 5, actual 7"), std::string::npos) << text;
}

TEST(GoldenDiff, FollowsNestedFieldsAndMissingOnes) {
    EXPECT_EQ(
        describeJsonDifference(R"({"cells":[{"x":{"y":"a"}}]})", R"({"cells":[{"x":{"y":"b"}}]})"),
        "field cells[0].x.y: expected \"a\", actual \"b\"");
    // Field a matches, and b has no partner at the second place, so it is named as missing.
    EXPECT_EQ(describeJsonDifference(R"({"a":1,"b":2})", R"({"a":1})"), "field b is missing");
    // Equal fields give an empty text, the same answer as for texts that are not JSON.
    EXPECT_EQ(describeJsonDifference(R"({"a":null})", R"({"a":null})"), "");
}

TEST(GoldenDiff, TellsAShorterFileAndSameBytes) {
    // Equal bytes return at once, before the text is split into lines.
    EXPECT_EQ(describeDifference("VELMO1.DAT", "x\r\n", "x\r\n"), "");
    const std::string text =
        describeDifference("VELMO1.DAT", " 12 777\r\nREG 0\r\n", " 12 777\r\n");
    EXPECT_NE(text.find("differs at line 2 (expected 2 lines, actual 1)"), std::string::npos)
        << text;
    // The actual text is the start of the expected one, so its second line does not exist and is
    // shown as the end.
    EXPECT_NE(text.find("actual:   <end>"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmo::golden
