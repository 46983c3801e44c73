# Preprocesses one include per case against a folder's own include root, as the build does, and checks
# that the folders below it are found and the folders above it are not.
# Run with -DCOMPILER=<c++> -DROOTS=<build>/layer_roots -DWORK=<scratch folder> -DSOURCES=<src>.
set(cases
  # folder     header                           builds?
  "platform    core/game_state.h                no"
  "platform    host_output/compositor.h         no"
  "core        platform/screen_services.h       yes"
  "core        display/lamps.h                  no"
  "core        record/saved_record.h            no"
  "reels       core/screen_calls.h              yes"
  "reels       game/main_loop.h                 no"
  "reels       lottery/flag_lottery.h           no"
  "lottery     core/game_state.h                yes"
  "lottery     reels/reel_model.h               no"
  "sound       payout/payout_delivery.h         no"
  "record      core/game_state.h                yes"
  "record      payout/paylines.h                no"
  "display     reels/reel_model.h               yes"
  "display     payout/pay_table.h               no"
  "payout      record/saved_record.h            yes"
  "payout      sound/sound_cues.h               yes"
  "payout      game/start_up.h                  no"
  "game        payout/payout_delivery.h         yes"
  "game        lottery/flag_lottery.h           yes"
  "game        session/trace_writer.h           no"
  "sim         game/main_loop.h                 yes"
  "sim         png/png_writer.h                 no"
  "sim         window/key_map.h                 no"
  "host_output platform/text_screen.h           yes"
  "host_output core/game_state.h                no"
  "host_output png/png_writer.h                 no"
  "png         platform/output_file.h           yes"
  "png         host_output/compositor.h         no"
  "realtime    png/png_writer.h                 no"
  "session     png/png_writer.h                 no"
  "window      png/png_writer.h                 yes"
  "commands    png/png_writer.h                 yes"
  "window      host_output/compositor.h         yes"
  "session     window/window_run.h              no"
  "session     commands/simulate_command.h      no"
  "session     realtime/real_time_pacer.h       no"
  "session     sim/simulation_run.h             no"
  "session     graphs/day_course.h              no"
  "session     game/main_loop.h                 yes"
  "session     host_output/wav_writer.h         yes"
  "window      session/machine_session.h        yes"
  "window      commands/headless_run.h          no"
  "window      sim/simulation_run.h             no"
  "window      analysis/posterior.h             no"
  "window      graphs/day_course.h              no"
  "window      program/man_page.h               no"
  "commands    session/command_line.h           yes"
  "commands    sim/simulation_run.h             yes"
  "commands    analysis/posterior.h             yes"
  "commands    window/window_run.h              no"
  "commands    realtime/real_time_pacer.h       no"
  "commands    program/man_page.h               no"
  "program     window/window_run.h              no"
  "program     commands/simulate_command.h      yes"
  "game        host_output/compositor.h         no"
  "realtime    host_output/compositor.h         yes"
  "realtime    session/machine_session.h        no"
  "realtime    window/sdl_display.h             no"
  "window      realtime/real_time_pacer.h       yes"
  "commands    graphs/day_course.h              yes"
  "sim         graphs/scale.h                   no"
  "game        graphs/day_course.h              no"
  "graphs      sim/simulation_run.h             no"
  "graphs      platform/output_file.h           yes"
  "graphs      png/png_writer.h                 no"
  "graphs      core/game_state.h                no")

file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../support/probe_build.cmake)

set(failures 0)
foreach(case ${cases})
  string(REGEX MATCHALL "[^ ]+" fields "${case}")
  list(GET fields 0 folder)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  probe_builds(built ${folder} "#include \"${header}\"\n" -E -o /dev/null)
  if(NOT built STREQUAL expected)
    math(EXPR failures "${failures} + 1")
    message("${folder} including ${header}: expected builds=${expected}, got ${built}\n${built_errors}")
  endif()
endforeach()
# An include by a path of its own ("../game/...") would get past the roots: there is none.
file(GLOB_RECURSE files ${SOURCES}/*.h ${SOURCES}/*.cpp)
foreach(file ${files})
  file(STRINGS ${file} climbing REGEX "^#include \"\\.\\./")
  if(climbing)
    math(EXPR failures "${failures} + 1")
    message("${file} includes by a path of its own: ${climbing}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include rule(s) broken")
endif()
