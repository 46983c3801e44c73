// Round steps and their labels.
#include "graphs/scale.h"

#include <cmath>
#include <cstdio>

namespace velmo::graphs {

// Finds round steps for an axis and derives tick values, widened ranges and labels from them. For
// 0 to 1,000 with 6 wanted, the rough step 166.7 lies between 100 and 200, so the step is 200. No
// step is below 1, since tickLabel rounds to whole numbers.
double niceStep(double low, double high, int wanted) {
    const double span = high - low;
    if (!(span > 0.0) || wanted < 1) return 1.0;
    const double rough = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (rough <= factor * power * 1.0000001) return std::max(1.0, factor * power);
    }
    return std::max(1.0, 10.0 * power);
}

std::vector<double> niceTicks(double low, double high, int wanted) {
    const double step = niceStep(low, high, wanted);
    std::vector<double> ticks;
    // Multiplying a step count avoids adding up rounding errors, and the tolerance keeps a tick
    // that lies on either end.
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + 1e-9 * step; k += 1.0)
        ticks.push_back(k * step);
    return ticks;
}

void widenToTicks(double& low, double& high, int wanted) {
    if (!(high > low)) {
        low -= 1.0;
        high += 1.0;
    }
    const double step = niceStep(low, high, wanted);
    low = std::floor(low / step + 1e-9) * step;
    high = std::ceil(high / step - 1e-9) * step;
}

std::string tickLabel(double value, bool withSign) {
    const long long whole = std::llround(value);
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    // Works from the right: "1234567" gets a comma at 4, then at 1. The signed index lets the loop
    // end on short numbers.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    if (whole < 0) return "−" + digits;  // a true minus sign, as wide as the plus
    if (withSign && whole > 0) return "+" + digits;
    return digits;
}

}  // namespace velmo::graphs
