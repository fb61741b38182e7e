# The DOS program: build/dos/zembrisk.com, at most 32 KiB, with its budget
# checked by the build and no coprocessor instruction in it; and its
# documents for its FreeDOS package.
include(${CMAKE_CURRENT_LIST_DIR}/../documents.cmake)

set_target_properties(zembrisk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
zembrisk_com_program(zembrisk BUDGET MAX_IMAGE 32768 NO_COPROCESSOR)

# The FreeDOS package's documents, which the release packs beside the
# program (scripts/make-release): in build/dos/documents/dos/ the
# description (ZEMBRISK.LSM), the README, the manual as text and the
# licence, with DOS line ends.
set(dos_documents ${zembrisk_documents}/dos)
zembrisk_plain_manual(${zembrisk_documents}/zembrisk.txt)
zembrisk_crlf_copy(${zembrisk_documents}/zembrisk.txt ${dos_documents}/ZEMBRISK.TXT)
zembrisk_crlf_copy(${PROJECT_SOURCE_DIR}/LICENSE ${dos_documents}/LICENSE.TXT)
configure_file(${PROJECT_SOURCE_DIR}/doc/dos/README.txt ${dos_documents}/README.TXT @ONLY
               NEWLINE_STYLE CRLF)
# The description's date is the release's day, as CHANGELOG.md's one reader
# gives it (which also fails when the newest release is not this version).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/release_notes.py --date
                OUTPUT_VARIABLE zembrisk_release_date OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake/release_notes.py cannot date the release (above)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
configure_file(${PROJECT_SOURCE_DIR}/doc/dos/zembrisk.lsm.in ${dos_documents}/ZEMBRISK.LSM @ONLY
               NEWLINE_STYLE CRLF)
