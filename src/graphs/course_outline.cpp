// Column by column over the page.
#include "graphs/course_outline.h"

#include <algorithm>
#include <cmath>

namespace velmo::graphs {

// Thins a course to at most four indices per pixel column, so a long day costs no more strokes
// than the page has room for. Neighbours with the same floored page position form one column,
// which relies on games running in order and medals being as long.
std::vector<std::size_t> courseOutline(const std::vector<long long>& games,
                                       const std::vector<long long>& medals, const Scale& x) {
    std::vector<std::size_t> kept;
    std::size_t i = 0;
    while (i < games.size()) {
        const double column = std::floor(x.at(static_cast<double>(games[i])));
        std::size_t last = i, lowest = i, highest = i;
        while (last + 1 < games.size() &&
               std::floor(x.at(static_cast<double>(games[last + 1]))) == column) {
            ++last;
            if (medals[last] < medals[lowest]) lowest = last;
            if (medals[last] > medals[highest]) highest = last;
        }
        // Medals 0, -3, -6, 9, 3 in one column keep indices 0, 2, 3, 4; sorting restores the
        // drawing order and unique drops a point that fills two roles.
        std::vector<std::size_t> points = {i, lowest, highest, last};
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        kept.insert(kept.end(), points.begin(), points.end());
        i = last + 1;
    }
    return kept;
}

}  // namespace velmo::graphs
