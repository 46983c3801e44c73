// `velmorantix graph TRACE.jsonl -o day.png`: the slump graph of a day from its trace.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "graphs/day_course.h"

namespace velmo {

// A trace file's day; none, with the reason in `error`, when it cannot be read or is not a trace.
std::optional<graphs::DayCourse> loadDayCourse(const std::string& path, std::string& error);

std::string graphUsageText();
// The man page's section on the graph command, made from the same option table as its help.
std::string graphManSection();

// Exit status 0 when the graph is written, 2 for bad arguments, an unreadable or broken trace
// or a file that cannot be written.
int runGraphCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);

}  // namespace velmo
