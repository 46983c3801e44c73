// The compiled core of the Python module: the simulator's days as columns, and the simulate and
// estimate commands' JSON, each run with the interpreter's lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/estimate_command.h"
#include "commands/simulate_command.h"
#include "sim/day_rows.h"

namespace py = pybind11;

namespace {

using velmo::sim::BonusGame;
using velmo::sim::MachineDay;

// The days and bonuses of a run, column by column, in the order of the rows of --days and
// --bonuses.
class DayColumns final : public velmo::sim::DaySink {
public:
    // Each inner vector belongs to one entry of the shared column table, so index c here and index
    // c in dayNumberColumns() or bonusNumberColumns() always mean the same column. machineDay()
    // fills by that index, and days() and bonuses() read by it.
    DayColumns()
        : dayNumbers_(velmo::sim::dayNumberColumns().size()),
          bonusNumbers_(velmo::sim::bonusNumberColumns().size()) {}

    // Called during playDays(), while days() has released the interpreter's lock, so it may only
    // touch C++ containers. Creating or changing a Python object here would be done without the
    // lock; that work waits for days() and bonuses().
    void machineDay(const MachineDay& day) override {
        days_.type.push_back(day.machineType);
        days_.setting.push_back(day.setting);
        players_.push_back(velmo::sim::playerName(day.player));
        const auto& columns = velmo::sim::dayNumberColumns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            dayNumbers_[c].push_back(columns[c].value(day));
        // A bonus row repeats its day's type, setting and machine, so the bonus columns can be
        // read without the day columns. A day with no bonus adds no row here, and one with three
        // adds three.
        for (const BonusGame& bonus : day.bonuses) {
            bonuses_.type.push_back(day.machineType);
            bonuses_.setting.push_back(day.setting);
            bonusMachine_.push_back(day.machine);
            const auto& bonusColumns = velmo::sim::bonusNumberColumns();
            for (std::size_t c = 0; c < bonusColumns.size(); ++c)
                bonusNumbers_[c].push_back(bonusColumns[c].value(bonus));
            kinds_.push_back(bonus.big ? "big" : "regular");
            streaks_.push_back(bonus.streak);
        }
    }

    // Builds Python objects, so the caller must hold the interpreter's lock again. The player
    // names become a list of strings, the numbers become arrays.
    py::dict days() const {
        py::dict out;
        out["type"] = array(days_.type);
        out["setting"] = array(days_.setting);
        out["player"] = players_;
        const auto& columns = velmo::sim::dayNumberColumns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            out[columns[c].name] = array(dayNumbers_[c]);
        return out;
    }

    py::dict bonuses() const {
        py::dict out;
        out["type"] = array(bonuses_.type);
        out["setting"] = array(bonuses_.setting);
        out["machine"] = array(bonusMachine_);
        const auto& columns = velmo::sim::bonusNumberColumns();
        for (std::size_t c = 0; c < columns.size(); ++c)
            out[columns[c].name] = array(bonusNumbers_[c]);
        out["kind"] = kinds_;
        // The flags are stored as char, so they can't go through array(), which takes 64-bit
        // integers; each is turned into a bool one by one.
        py::array_t<bool> streak(static_cast<py::ssize_t>(streaks_.size()));
        for (std::size_t i = 0; i < streaks_.size(); ++i) streak.mutable_at(i) = streaks_[i] != 0;
        out["streak"] = streak;
        return out;
    }

private:
    struct Cells {
        std::vector<std::int64_t> type;
        std::vector<std::int64_t> setting;
    };
    // Given a pointer and no owner, the array copies the values, so it stays valid after this
    // object and its vectors are gone.
    static py::array_t<std::int64_t> array(const std::vector<std::int64_t>& values) {
        return py::array_t<std::int64_t>(static_cast<py::ssize_t>(values.size()), values.data());
    }

    Cells days_;
    std::vector<std::string> players_;
    std::vector<std::vector<std::int64_t>> dayNumbers_;
    Cells bonuses_;
    std::vector<std::int64_t> bonusMachine_;
    std::vector<std::vector<std::int64_t>> bonusNumbers_;
    std::vector<std::string> kinds_;
    std::vector<char> streaks_;
};

// The days and bonuses of a run of `simulate` with these arguments.
py::tuple days(const std::vector<std::string>& arguments) {
    DayColumns columns;
    std::string error;
    {
        // The inner block ends the release before anything below throws a Python exception or
        // builds a tuple, both of which need the lock.
        const py::gil_scoped_release unlocked;
        error = velmo::playDays(arguments, columns);
    }
    // On an error the columns gathered so far are dropped and the caller gets only the ValueError.
    if (!error.empty()) throw py::value_error(error);
    return py::make_tuple(columns.days(), columns.bonuses());
}

// What a command writes on its standard output, or ValueError with what it said was wrong.
using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);
std::string commandOutput(Command command, const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    int status = 0;
    {
        // The command sees only C++ strings and streams, so it can run without the lock.
        const py::gil_scoped_release unlocked;
        status = command(arguments, out, err);
    }
    if (status != 0) {
        // Only the first line is kept, without the program's name: "velmorantix: bad value\nmore"
        // becomes "bad value". When the command succeeds, its error text is discarded.
        std::string message = err.str();
        const std::string lead = "velmorantix: ";
        if (message.starts_with(lead)) message.erase(0, lead.size());
        if (const auto end = message.find('\n'); end != std::string::npos) message.resize(end);
        throw py::value_error(message);
    }
    return out.str();
}

}  // namespace

// The name _core must match the name of the built extension file, or the import can't find its
// entry point.
PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of velmorantix: use the functions of the package itself.";
    m.def("days", &days, py::arg("arguments"),
          "The columns of simulate --days and --bonuses for these simulate arguments.");
    m.def(
        "simulate_json",
        [](const std::vector<std::string>& arguments) {
            return commandOutput(&velmo::runSimulateCommand, arguments);
        },
        py::arg("arguments"), "simulate's standard output for these arguments.");
    m.def(
        "estimate_json",
        [](const std::vector<std::string>& arguments) {
            return commandOutput(&velmo::runEstimateCommand, arguments);
        },
        py::arg("arguments"), "estimate's standard output for these arguments.");
}
