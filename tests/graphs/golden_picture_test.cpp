// The slump graph of a short simulated day against the picture kept in tests/graphs/golden: any
// change to how a graph is drawn shows here, and is taken on purpose by replacing the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    const std::string picture = testing::fileBytes(drawn.string());
    if (picture == testing::fileBytes(kept.string())) {
        std::filesystem::remove(drawn);
        return;
    }
    ADD_FAILURE() << "the slump graph is drawn differently; look at " << drawn
                  << " and, if it is right, take it with: cp " << drawn << " " << kept;
}

}  // namespace
}  // namespace velmo::graphs
