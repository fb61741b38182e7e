# The packages CPack makes: a Debian package on Linux, a zip on Windows, and
# a source archive of what the repository holds.
# Values reach CPack as written here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME zembrisk)
set(CPACK_PACKAGE_VENDOR "The Zembrisk developers")
set(CPACK_PACKAGE_CONTACT "${zembrisk_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estimate how long a file transfer will take")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(ZEMBRISK_PLATFORM STREQUAL "windows")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME zembrisk-${PROJECT_VERSION}-win64)
else()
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
endif()

# The source archive holds what the repository holds, without the builds.
# CPack matches these against whole paths, so each is anchored at the top
# of the sources: a checkout that itself lies under a folder named build
# must not be left out whole.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_pattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME zembrisk-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES
    "^${source_pattern}/build/" "^${source_pattern}/\\.git/" "^${source_pattern}/\\.git$"
    "^${source_pattern}/\\.cache/" "^${source_pattern}/compile_commands\\.json$" "~$"
    "\\.swp$" "^${source_pattern}/node_modules/")
include(CPack)
