# The Debian package CPack makes on Linux. The release packs the other
# downloads itself (scripts/make-release).
# Values reach CPack as written here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME zembrisk)
set(CPACK_PACKAGE_VENDOR "The Zembrisk developers")
set(CPACK_PACKAGE_CONTACT "${zembrisk_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estimate how long a file transfer will take")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The extended description, wrapped as the Debian control file wants it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Zembrisk asks for the size of a file in bytes and the transfer rate in
bytes (characters) per second, and tells how long the transfer will take,
in seconds, minutes or hours, whichever suits the result.
.
Replies of any length are converted exactly, and the arithmetic is
80-bit extended precision done in software, so every platform prints the
same digits. A rate of zero or a result beyond the single-precision range
ends the run with a fault report and exit status 3.")

include(CPack)
