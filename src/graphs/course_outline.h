// A long day drawn as fast as a short one: at most the first, lowest, highest and last point of
// each pixel column of the plot, which draws the same line as every point would.
#pragma once

#include <cstddef>
#include <vector>

#include "graphs/scale.h"

namespace velmo::graphs {

// The indices of the points of (games, medals) worth drawing, in order, along the scale `x`.
std::vector<std::size_t> courseOutline(const std::vector<long long>& games,
                                       const std::vector<long long>& medals, const Scale& x);

}  // namespace velmo::graphs
