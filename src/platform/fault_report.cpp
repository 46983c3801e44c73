// The fault report on the text screen and on stderr.
#include "platform/fault_report.h"

#include <string>

#include "platform/shift_jis.h"

namespace velmo {

void showFaultReport(ScreenServices* screen, const Fault& fault, std::ostream& err) {
    const std::string message(faultMessage(fault.code()));
    const std::string place =
        std::string("module=") + kModuleName + " at address " + faultAddressText(fault.address());
    if (screen) {
        screen->printText("", PrintEnd::lineEnd);
        screen->printText(shiftJisFromUtf8(message), PrintEnd::lineEnd);
        screen->printText(place, PrintEnd::lineEnd);
    }
    err << message << '\n' << place << '\n';
    if (!fault.detail().empty()) err << "velmorantix: " << fault.detail() << '\n';
    err.flush();
}

}  // namespace velmo
