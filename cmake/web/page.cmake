# The web page, made from the linked module: build/web/site/ (index.html,
# zembrisk.js, zembrisk.wasm, LICENSE.txt), the one-file page
# build/web/zembrisk-<version>.html that works from file://, and both in
# build/web/zembrisk-<version>-web.zip.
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
