# `cmake --install` and the Debian package: the command and its manual page.
include(GNUInstallDirs)
# The program lands at the top of the build folder: build/<preset>/zembrisk.
set_target_properties(zembrisk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
install(TARGETS zembrisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/zembrisk.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME zembrisk)
set(CPACK_PACKAGE_VENDOR "Zembrisk developers")
set(CPACK_PACKAGE_CONTACT "Zembrisk developers <zembrisk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estimate how long a file transfer will take")
set(CPACK_PACKAGE_DESCRIPTION
    "Asks for a file size in bytes and a transfer rate in bytes per second and tells how long the transfer takes, in seconds, minutes or hours.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
