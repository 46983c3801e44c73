// The slump graph of a short simulated day against the picture kept in tests/graphs/golden: any
// change to how a graph is drawn shows here, and is taken on purpose by replacing the picture.
// The two are compared by their pixels, so another libpng or zlib compressing the same picture
// otherwise changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "golden/png_pixels.h"
#include "graph_picture.h"
#include "graphs/slump_graph.h"

namespace velmo::graphs {
namespace {

TEST(GoldenPictureTest, TheSlumpGraphOfAShortDayIsThePictureKept) {
    const std::filesystem::path kept =
        std::filesystem::path(VELMO_SOURCE_DIR) / "tests/graphs/golden/slump-type1-400.png";
    const std::filesystem::path drawn =
        std::filesystem::temp_directory_path() / "velmo-golden-slump-type1-400.png";
    ASSERT_EQ(writeSlumpGraph(testing::simulatedDay(1, 6, 4000, 400), drawn.string()), "");
    const auto want = golden::decodePng(testing::fileBytes(kept.string()));
    const auto got = golden::decodePng(testing::fileBytes(drawn.string()));
    ASSERT_TRUE(want) << kept << " is not a PNG that libpng reads";
    ASSERT_TRUE(got) << drawn << " is not a PNG that libpng reads";
    const std::string difference = golden::describePixelDifference(*want, *got);
    if (difference.empty()) {
        std::filesystem::remove(drawn);
        return;
    }
    ADD_FAILURE() << "the slump graph is drawn differently: " << difference << "; look at " << drawn
                  << " and, if it is right, take it with: cp " << drawn << " " << kept;
}

}  // namespace
}  // namespace velmo::graphs
