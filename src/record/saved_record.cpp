// Saved record and bonus log on the file services.
#include "record/saved_record.h"

#include <array>
#include <string>

#include "platform/fault.h"
#include "platform/file_services.h"
#include "platform/text_format.h"

namespace velmo {
namespace {

// The record's fields in file order.
std::array<int16*, kRecordNumbers> recordFields(GameState& g) {
    return {&g.Medals,      &g.SavedSpare2,  &g.BigBonusCount, &g.RegularBonusCount,
            &g.SavedSpare5, &g.SavedSpare6,  &g.SavedSpare7,   &g.ReelWeight,
            &g.SavedSpare9, &g.SavedSpare10, &g.BonusMusic,    &g.GamesSinceBonus,
            &g.AutoDemo};
}

void writeFirstRecord(FileServices& files) {
    files.openFile(kSavedRecordFile, kRecordChannel, FileMode::replace);
    for (int16 number : kFirstRecord) files.writeNumber(kRecordChannel, number);
    files.closeAll();
}

// The count right-aligned in four characters: its number text with three spaces in front, cut
// to the last four.
std::string fourCharacterCount(int count) {
    const std::string text = "   " + numberString(count);
    return text.substr(text.size() - 4);
}

// The new record on its channel, to take the old one's place when the channel is closed.
void writeRecordNumbers(GameState& g, FileServices& files) {
    files.openFile(kSavedRecordFile, kRecordChannel, FileMode::replace);
    for (int16* field : recordFields(g)) files.writeNumber(kRecordChannel, *field);
}

// A log line the disk has no room for is still the game's fault report, but the medals won so
// far are saved first, into the space start-up reserved for the record.
void writeLogLine(Machine& g, const std::string& line) {
    if (!g.host.files) return;
    try {
        g.host.files->writeLine(kBonusLogChannel, line);
    } catch (Fault& fault) {
        if (fault.code() != FaultCode::DiskFull) throw;
        try {
            keepSavedRecord(g);
            fault.setDetail(fault.detail() + "; the record " + kSavedRecordFile +
                            " was saved first");
        } catch (const Fault&) {
            // No room for the record either: the old one stays, whole.
        }
        throw;
    }
}

}  // namespace

void putRecord(GameState& g, const RecordNumbers& record) {
    const auto fields = recordFields(g);
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = record[i];
}

void loadSavedRecord(Machine& g) {
    if (!g.host.files) return;
    FileServices& files = *g.host.files;
    if (!files.exists(kSavedRecordFile)) writeFirstRecord(files);
    files.openFile(kSavedRecordFile, kRecordChannel, FileMode::read);
    for (int16* field : recordFields(g)) *field = files.readNumber(kRecordChannel);
    files.closeAll();
}

void writeSavedRecord(Machine& g) {
    if (!g.host.files) return;
    writeRecordNumbers(g, *g.host.files);
    g.host.files->closeAll();
}

void keepSavedRecord(Machine& g) {
    if (!g.host.files) return;
    writeRecordNumbers(g, *g.host.files);
    g.host.files->close(kRecordChannel);
}

void closeRecordFiles(Machine& g) {
    if (g.host.files) g.host.files->closeAll();
}

void openBonusLog(Machine& g) {
    if (g.host.files) g.host.files->openFile(kBonusLogFile, kBonusLogChannel, FileMode::write);
}

// Without a file to write (a simulated machine) the lines are not even put together: only the
// count starts again.
void logBigBonus(Machine& g) {
    if (g.host.files) writeLogLine(g, fourCharacterCount(g.GamesSinceBonus) + " 777");
    g.GamesSinceBonus = 0;
}

void logRegularBonus(Machine& g) {
    if (g.host.files) {
        writeLogLine(g, fourCharacterCount(g.GamesSinceBonus) + " REG");
        g.GamesSinceBonus = 0;
        writeLogLine(g, "REG" + numberString(g.GamesSinceBonus));
    }
    g.GamesSinceBonus = 0;
}

}  // namespace velmo
