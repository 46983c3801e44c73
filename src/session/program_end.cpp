// How a program of the game ends.
#include "session/program_end.h"

#include <exception>
#include <iostream>
#include <string>

#include "platform/output_file.h"

namespace velmo {

// Passes on the body's exit status only when the body returns normally and standard output then
// checks out; an escaped exception gives 2 before that check is reached.
int endOfProgram(const std::function<int()>& body) {
    int status = 2;
    try {
        status = body();
    } catch (const std::exception& error) {
        std::cerr << "velmorantix: " << error.what() << "\n";
        return 2;
    } catch (...) {
        std::cerr << "velmorantix: an unexpected error ended the program\n";
        return 2;
    }
    // A problem here replaces whatever status the body returned.
    if (const std::string problem = checkWritten(std::cout, "the standard output");
        !problem.empty()) {
        std::cerr << "velmorantix: " << problem << "\n";
        return 2;
    }
    return status;
}

}  // namespace velmo
