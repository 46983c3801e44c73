// The fault report on the text screen and on stderr.
#include "platform/fault_report.h"

#include <string>

#include "platform/shift_jis.h"

namespace velmo {

void showFaultReport(ScreenServices* screen, const Fault& fault, std::ostream& err) {
    showFaultReport(screen, fault, err, faultMessage(fault.code()));
}

void showFaultReport(ScreenServices* screen, const Fault& fault, std::ostream& err,
                     std::string_view shown) {
    const std::string message(shown);
    const std::string place =
        std::string("module=") + kModuleName + " at address " + faultAddressText(fault.address());
    if (screen) {
        // Other words fill at least the cells of the game's own, so the report costs the same.
        std::string text = shiftJisFromUtf8(message);
        const std::size_t cells = shiftJisFromUtf8(faultMessage(fault.code())).size();
        if (text.size() < cells) text.append(cells - text.size(), ' ');
        screen->printText("", PrintEnd::lineEnd);
        screen->printText(text, PrintEnd::lineEnd);
        screen->printText(place, PrintEnd::lineEnd);
    }
    err << message << '\n' << place << '\n';
    if (!fault.detail().empty()) err << "velmorantix: " << fault.detail() << '\n';
    err.flush();
}

}  // namespace velmo
