# The packages CPack makes: a zip on Windows, and a source archive of what
# the repository holds. The Debian packages are debian/'s.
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
