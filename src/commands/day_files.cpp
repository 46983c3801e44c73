// Each machine's rows are made into one string and written in one piece.
#include "commands/day_files.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/shown_text.h"

namespace velmo {
namespace {

// A rank's rows until the end of the run: a file in $TMPDIR (else /tmp) without a name, so that
// it goes with the process however that ends.
std::FILE* spoolFile() {
    const char* folder = std::getenv("TMPDIR");
    // mkstemp writes the name it chose over the six X's, so it needs a string of our own that it
    // may change.
    std::string path =
        std::string(folder && *folder ? folder : "/tmp") + "/velmorantix-rows-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return nullptr;
    ::unlink(path.c_str());
    // Opened for reading too, since sendSpools reads the rows back through the same handle.
    std::FILE* file = ::fdopen(fd, "w+b");
    // When fdopen fails the descriptor is still ours to close.
    if (!file) ::close(fd);
    return file;
}

}  // namespace

DayFiles::DayFiles(std::string daysPath, std::string bonusesPath) {
    days_.path = std::move(daysPath);
    bonuses_.path = std::move(bonusesPath);
    days_.form = sim::rowFormOf(days_.path);
    bonuses_.form = sim::rowFormOf(bonuses_.path);
}

DayFiles::~DayFiles() {
    for (File* file : {&days_, &bonuses_})
        if (file->spool) std::fclose(file->spool);
}

bool DayFiles::open(std::ostream& err) {
    // A days file that cannot be opened ends it here, and the bonuses file is not tried.
    return openOne(days_, "days", sim::daysHeader(days_.form), err) &&
           openOne(bonuses_, "bonuses", sim::bonusesHeader(bonuses_.form), err);
}

bool DayFiles::openOne(File& file, const char* what, const std::string& header, std::ostream& err) {
    // A file that was not asked for counts as a success.
    if (file.path.empty()) return true;
    if (const std::string problem = file.output.open(file.path); !problem.empty()) {
        err << "velmorantix: cannot write the " << what << " file " << shownText(file.path) << ": "
            << problem << "\n";
        return false;
    }
    file.output.write(header.data(), header.size());
    return true;
}

// Apart from the day it is given, this reads only the paths and forms set in the constructor, so
// worker threads do not disturb one another here.
void DayFiles::prepare(sim::MachineDay& day) {
    // The day's row, then its bonus rows: machineDay knows where the first ends by the newline.
    day.prepared.clear();
    if (!days_.path.empty()) sim::appendDayRow(day.prepared, day, days_.form);
    if (!bonuses_.path.empty()) sim::appendBonusRows(day.prepared, day, bonuses_.form);
}

void DayFiles::machineDay(const sim::MachineDay& day) {
    const std::string& text = day.prepared;
    // Rests on the day's row having one newline, at its end. With "a,b\nc\nd\n" dayEnd is 4: four
    // bytes go to the days file and the other four to the bonuses file. A day without bonus rows
    // leaves nothing for the second.
    const std::size_t dayEnd = days_.path.empty() ? 0 : text.find('\n') + 1;
    if (dayEnd > 0) writeRows(days_, text.data(), dayEnd);
    if (text.size() > dayEnd) writeRows(bonuses_, text.data() + dayEnd, text.size() - dayEnd);
}

void DayFiles::writeRows(File& file, const char* bytes, std::size_t size) {
    if (file.spool) {
        // A failed write does not stop the run; it is remembered, and sendSpools reports it at the
        // end.
        if (std::fwrite(bytes, 1, size, file.spool) != size) file.spoolFailed = true;
    } else if (file.output.isOpen()) {
        file.output.write(bytes, size);
    }
}

bool DayFiles::openSpools(std::ostream& err) {
    for (File* file : {&days_, &bonuses_}) {
        if (file->path.empty()) continue;
        file->spool = spoolFile();
        if (!file->spool) {
            err << "velmorantix: cannot make a temporary file for the rows of "
                << shownText(file->path) << "\n";
            return false;
        }
    }
    return true;
}

// Sends the days rows, then the bonus rows, the order in which receiveSpools asks for them.
bool DayFiles::sendSpools(const cluster::MpiWorld& world) {
    bool ok = true;
    for (File* file : {&days_, &bonuses_}) {
        if (!file->spool) continue;
        ok = ok && !file->spoolFailed && std::fflush(file->spool) == 0;
        std::rewind(file->spool);
        std::FILE* spool = file->spool;
        // Sent even when `ok` is already false: the first rank waits for a stream from this rank
        // for each file, and would wait for ever if one were left out.
        world.sendToFirst(
            [spool](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, spool); });
    }
    return ok;
}

void DayFiles::receiveSpools(const cluster::MpiWorld& world) {
    // Starts at 1 because rank 0 wrote its own rows straight to the output files.
    for (int rank = 1; rank < world.size(); ++rank) {
        for (File* file : {&days_, &bonuses_}) {
            // Matches the spools skipped in sendSpools, provided every rank was given the same
            // file names.
            if (file->path.empty()) continue;
            OutputFile& output = file->output;
            world.receiveFrom(rank, [&output](const char* bytes, std::size_t size) {
                output.write(bytes, size);
            });
        }
    }
}

bool DayFiles::close(std::ostream& err) {
    // Kept in a variable so that the bonuses file is closed, and its own problem told, even when
    // the days file failed.
    const bool days = closeOne(days_, "days", err);
    return closeOne(bonuses_, "bonuses", err) && days;
}

void DayFiles::discard() {
    days_.output.discard();
    bonuses_.output.discard();
}

bool DayFiles::closeOne(File& file, const char* what, std::ostream& err) {
    if (!file.output.isOpen()) return true;
    if (const std::string problem = file.output.close(); !problem.empty()) {
        err << "velmorantix: cannot write the " << what << " file " << shownText(file.path) << ": "
            << problem << "\n";
        return false;
    }
    return true;
}

}  // namespace velmo
