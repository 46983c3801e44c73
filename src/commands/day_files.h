// The files of `simulate --days FILE` and `--bonuses FILE`: opened before the first game, so a
// path that cannot be written stops the run before it starts; filled machine by machine in the
// machines' order as the run goes; named only once complete.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "cluster/mpi_world.h"
#include "platform/output_file.h"
#include "sim/day_rows.h"
#include "sim/machine_day.h"

namespace velmo {

class DayFiles final : public sim::DaySink {
public:
    // Either name may be empty, for no such file.
    DayFiles(std::string daysPath, std::string bonusesPath);
    ~DayFiles() override;
    DayFiles(const DayFiles&) = delete;
    DayFiles& operator=(const DayFiles&) = delete;

    bool wanted() const { return !days_.path.empty() || !bonuses_.path.empty(); }
    // Both files made ready, their header rows written: false, said on `err`, when either
    // cannot be written.
    bool open(std::ostream& err);
    // The day's rows, of both files, made into text on the worker thread.
    void prepare(sim::MachineDay& day) override;
    void machineDay(const sim::MachineDay& day) override;
    // Both files named: false, said on `err`, when either could not be written whole.
    bool close(std::ostream& err);
    // Both files dropped: their names are left as they were.
    void discard();

    // An MPI rank other than the first keeps its rows in temporary files instead, without the
    // header rows, and sends them to the first rank at the end, which appends every rank's rows
    // in rank order after its own before it closes the files.
    bool openSpools(std::ostream& err);
    bool sendSpools(const cluster::MpiWorld& world);
    void receiveSpools(const cluster::MpiWorld& world);

private:
    struct File {
        std::string path;
        sim::RowForm form = sim::RowForm::csv;
        OutputFile output;
        std::FILE* spool = nullptr;
        bool spoolFailed = false;
    };
    bool openOne(File& file, const char* what, const std::string& header, std::ostream& err);
    bool closeOne(File& file, const char* what, std::ostream& err);
    void writeRows(File& file, const char* bytes, std::size_t size);

    File days_;
    File bonuses_;
};

}  // namespace velmo
