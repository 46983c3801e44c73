# Writes the changelog as the package carries it, gzipped: the entries signed by the placeholder
# maintainer signed by the package's maintainer (VELMO_MAINTAINER) instead, so that the latest
# entry names the package's Maintainer.
#   cmake -DIN=packaging/changelog -DOUT=changelog.gz -DDEFAULT=... -DMAINTAINER=... -P changelog.cmake
file(READ "${IN}" text)
string(REPLACE " -- ${DEFAULT}  " " -- ${MAINTAINER}  " text "${text}")
file(WRITE "${OUT}.text" "${text}")
# Compressed beside, then put in place whole.
execute_process(COMMAND gzip -9n -c "${OUT}.text" OUTPUT_FILE "${OUT}.new" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${OUT}.text")
endif()
file(RENAME "${OUT}.new" "${OUT}")
