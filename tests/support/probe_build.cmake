# Whether a probe source builds against one folder's own include root, as the build compiles that
# folder: the scripts that check what the layers and the headers allow share it.
# Needs COMPILER, ROOTS (<build>/layer_roots) and WORK (a scratch folder).

# Writes `text` to a probe file and runs the compiler on it with the flags after `text` and
# `folder`'s include root. Sets `result` to yes or no, and `result`_errors to what it said.
function(probe_builds result folder text)
  set(source ${WORK}/probe.cpp)
  file(WRITE ${source} "${text}")
  execute_process(COMMAND ${COMPILER} -std=c++20 ${ARGN} -I${ROOTS}/${folder} ${source}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(status EQUAL 0)
    set(${result} yes PARENT_SCOPE)
  else()
    set(${result} no PARENT_SCOPE)
  endif()
  set(${result}_errors "${errors}" PARENT_SCOPE)
endfunction()
