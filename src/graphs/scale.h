// The arithmetic of a chart's axes: a linear map from figures to the page, and tick marks at
// round numbers (1, 2 or 5 times a power of ten) a reader can read off.
#pragma once

#include <string>
#include <vector>

namespace velmo::graphs {

struct Scale {
    double low = 0.0, high = 1.0;          // the figures at the two ends of the axis
    double pageLow = 0.0, pageHigh = 1.0;  // where those ends lie on the page

    double at(double value) const {
        if (high == low) return pageLow;
        return pageLow + (value - low) / (high - low) * (pageHigh - pageLow);
    }
};

// The step between ticks: a round number giving about `wanted` steps over low..high.
double niceStep(double low, double high, int wanted);

// Tick values, multiples of niceStep, from the first at or above `low` to the last at or
// below `high`.
std::vector<double> niceTicks(double low, double high, int wanted);

// low..high widened outwards to whole steps, so the axis starts and ends on a tick; an empty
// range is widened to one around its value.
void widenToTicks(double& low, double& high, int wanted);

// A tick's label: whole numbers with a thousands separator ("12,000"), a sign when asked.
std::string tickLabel(double value, bool withSign = false);

}  // namespace velmo::graphs
