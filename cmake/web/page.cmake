# The web page, made from the linked module: build/web/site/ (index.html,
# zembrisk.js, zembrisk.wasm, LICENSE.txt), the one-file page
# build/web/zembrisk-<version>.html that works from file://.
find_program(ZEMBRISK_WASM_OPT wasm-opt REQUIRED)
set(site ${PROJECT_BINARY_DIR}/site)
set(module ${site}/zembrisk.wasm)
set(one_file ${PROJECT_BINARY_DIR}/zembrisk-${PROJECT_VERSION}.html)
set(page_sources ${PROJECT_SOURCE_DIR}/console/web)

# The program's reads become resumable: a read that must wait unwinds the
# calls into the module's resume area, and the page rewinds them once a
# byte has come. Every read, direct or through a function pointer, may wait.
add_custom_command(OUTPUT ${module}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${ZEMBRISK_WASM_OPT} --asyncify --pass-arg=asyncify-imports@zembrisk.read -Oz
          --strip-debug --strip-producers $<TARGET_FILE:zembrisk> -o ${module}
  DEPENDS zembrisk
  COMMENT "Making the program's reads resumable: site/zembrisk.wasm"
  VERBATIM)

set(site_files ${site}/index.html ${site}/zembrisk.js ${site}/zembrisk.wasm ${site}/LICENSE.txt)
# The script's modules, joined into one script by site.py; the start-up of
# index.html; the module's source for the site and for the one-file page.
set(page_inputs)
foreach(file runner.js screen.js line.js view.js style.js zembrisk.js page.js source.js
             inlined.js index.html.in preload.html.in)
  list(APPEND page_inputs ${page_sources}/${file})
endforeach()
find_program(ZEMBRISK_PYTHON python3 REQUIRED)
add_custom_command(OUTPUT ${site}/index.html ${site}/zembrisk.js ${site}/LICENSE.txt ${one_file}
  COMMAND ${ZEMBRISK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/site.py ${module} ${page_sources}
          ${PROJECT_SOURCE_DIR}/LICENSE ${site} ${one_file} ${PROJECT_VERSION}
  DEPENDS ${module} ${page_inputs} ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/site.py
  COMMENT "Writing the web page: site/ and zembrisk-${PROJECT_VERSION}.html"
  VERBATIM)

add_custom_target(web_page ALL DEPENDS ${site_files} ${one_file})

# What the web zip holds beside the site and the one-file page (the release
# packs it): the manual as text and a README.
include(${PROJECT_SOURCE_DIR}/cmake/documents.cmake)
zembrisk_plain_manual(${zembrisk_documents}/zembrisk.txt)
configure_file(${PROJECT_SOURCE_DIR}/doc/web/README.txt ${zembrisk_documents}/README.txt @ONLY)
