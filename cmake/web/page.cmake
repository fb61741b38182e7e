# The web page, made from the linked module: build/web/site/ (index.html,
# zembrisk.js, zembrisk.wasm, LICENSE.txt, the manifest, its icons and the
# service worker), the one-file page
# build/web/zembrisk-<version>.html that works from file://, and both in
# build/web/zembrisk-<version>-web.zip.
find_program(ZEMBRISK_WASM_OPT wasm-opt REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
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

# The icons, drawn by a script: the same bytes on every build.
set(icons)
foreach(size 192 512)
  add_custom_command(OUTPUT ${site}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${Python3_EXECUTABLE} ${page_sources}/icon.py ${size} ${site}/icon-${size}.png
    DEPENDS ${page_sources}/icon.py
    COMMENT "Drawing the page's icon: site/icon-${size}.png"
    VERBATIM)
  list(APPEND icons ${site}/icon-${size}.png)
endforeach()

set(written ${site}/index.html ${site}/zembrisk.js ${site}/LICENSE.txt
            ${site}/manifest.webmanifest ${site}/service-worker.js)
set(site_files ${written} ${site}/zembrisk.wasm ${icons})
add_custom_command(OUTPUT ${written} ${one_file}
  COMMAND ${CMAKE_COMMAND} -DMODULE=${module} -DPAGE_SOURCES=${page_sources}
          -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DSITE=${site} -DONE_FILE=${one_file}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/site.cmake
  DEPENDS ${module} ${page_sources}/zembrisk.js ${page_sources}/index.html.in
          ${page_sources}/page.js ${page_sources}/page.css ${page_sources}/manifest.webmanifest
          ${page_sources}/service-worker.js
          ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/site.cmake
  COMMENT "Writing the web page: site/ and zembrisk-${PROJECT_VERSION}.html"
  VERBATIM)

set(zip_name zembrisk-${PROJECT_VERSION}-web)
set(stage ${PROJECT_BINARY_DIR}/zip/${zip_name})
set(zip ${PROJECT_BINARY_DIR}/${zip_name}.zip)
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${site_files} ${one_file} ${stage}/
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/zip
          ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${zip_name}
  DEPENDS ${site_files} ${one_file}
  COMMENT "Packing ${zip_name}.zip"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${zip})
