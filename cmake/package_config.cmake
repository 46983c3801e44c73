# Read by cpack before it installs into the package: a Debian package puts the game in games.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(ENV{VELMO_INSTALL_BINDIR} games)
endif()
