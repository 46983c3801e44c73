# An error given back as text ("" for success) cannot be dropped: a call that ignores one does not
# build, and the same call that keeps it does. Each case is checked against its folder's include
# root, as the build compiles it.
# Run with -DCOMPILER=<c++> -DROOTS=<build>/layer_roots -DWORK=<scratch folder>.
set(cases
  # folder | header | the probe's parameters ("-" for none) | the call
  "platform|platform/output_file.h|velmo::OutputFile& file|file.open(\"x\")"
  "platform|platform/output_file.h|velmo::OutputFile& file|file.close()"
  "platform|platform/output_file.h|std::ostream& out|velmo::checkWritten(out, \"x\")"
  "platform|platform/bounded_input.h|-|velmo::notRegularReason(0)"
  "platform|platform/file_services.h|velmo::FileServices& files, bool& busy|files.claimFolder(\"a\", \"b\", busy)"
  "session|session/data_folder.h|-|velmo::prepareDataFolder(\"x\")"
  "analysis|analysis/posterior.h|const velmo::analysis::Observation& o|velmo::analysis::checkObservation(o, 1)")

file(MAKE_DIRECTORY ${WORK})
set(failures 0)
include(${CMAKE_CURRENT_LIST_DIR}/../support/probe_build.cmake)

function(probe folder header parameters body expected)
  probe_builds(built ${folder}
    "#include <ostream>\n#include <string>\n#include \"${header}\"\n${body}\n"
    -fsyntax-only -Werror=unused-result)
  if(NOT built STREQUAL expected)
    message("${body}\n  expected builds=${expected}, got ${built}\n${built_errors}")
    set(failed 1 PARENT_SCOPE)
  endif()
endfunction()

foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 folder)
  list(GET fields 1 header)
  list(GET fields 2 parameters)
  list(GET fields 3 call)
  if(parameters STREQUAL "-")
    set(parameters "")
  endif()
  set(failed 0)
  probe(${folder} ${header} "${parameters}" "void dropped(${parameters}) { ${call}; }" no)
  probe(${folder} ${header} "${parameters}" "std::string kept(${parameters}) { return ${call}; }" yes)
  if(failed)
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} error(s) can be dropped or do not build")
endif()
