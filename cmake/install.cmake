# What `cmake --install` puts where, for the system's own layout and for the
# packages: the command, its manual page and the documents beside them.
include(GNUInstallDirs)
# Directories that the installation makes are 0755 whatever the umask, as
# packages and the system's own layout want them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(${CMAKE_CURRENT_LIST_DIR}/documents.cmake)

# The program lands at the top of the build folder: build/<preset>/zembrisk.
set_target_properties(zembrisk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

if(ZEMBRISK_PLATFORM STREQUAL "windows")
  # A folder to unpack anywhere: the program, and beside it the manual as
  # plain text, the README and the licence, with Windows line ends.
  install(TARGETS zembrisk RUNTIME DESTINATION .)
  zembrisk_plain_manual(${zembrisk_documents}/zembrisk.txt)
  zembrisk_crlf_copy(${zembrisk_documents}/zembrisk.txt ${zembrisk_documents}/windows/zembrisk.txt)
  # The README of the zip is written for a person on Windows, and says
  # which Windows this program is for.
  file(READ ${PROJECT_SOURCE_DIR}/doc/windows/${ZEMBRISK_WINDOWS}.txt zembrisk_windows_which)
  configure_file(${PROJECT_SOURCE_DIR}/doc/windows/README.txt ${zembrisk_documents}/README.txt @ONLY)
  zembrisk_crlf_copy(${zembrisk_documents}/README.txt ${zembrisk_documents}/windows/README.txt)
  zembrisk_crlf_copy(${PROJECT_SOURCE_DIR}/LICENSE ${zembrisk_documents}/windows/LICENSE.txt)
  install(FILES ${zembrisk_documents}/windows/zembrisk.txt ${zembrisk_documents}/windows/README.txt
                ${zembrisk_documents}/windows/LICENSE.txt
          DESTINATION .)
else()
  install(TARGETS zembrisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The symbol table and the compilers' notes (.comment) are no use to
  # anyone running the program.
  if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zembrisk\")")
  endif()
  install(FILES ${zembrisk_documents}/zembrisk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The copyright file and the changelog are the Debian package's (debian/).
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Undoes `cmake --install`: cmake -P <build>/uninstall.cmake.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/linux/uninstall.cmake.in
                 ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)
endif()
