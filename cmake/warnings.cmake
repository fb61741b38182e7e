# Every target of the project gets the same strict warnings; third-party
# headers come in as system headers and stay out of it.
add_library(zembrisk_warnings INTERFACE)
if(MSVC)
  target_compile_options(zembrisk_warnings INTERFACE /W4 $<$<BOOL:${ZEMBRISK_WERROR}>:/WX>)
else()
  target_compile_options(zembrisk_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    $<$<BOOL:${ZEMBRISK_WERROR}>:-Werror>)
endif()
