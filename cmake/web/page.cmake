# The web page, made from the linked module: build/web/site/ (index.html,
# zembrisk.js, zembrisk.wasm, LICENSE.txt, the manifest, its icons and the
# service worker), the one-file page
# build/web/zembrisk-<version>.html that works from file://.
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
find_program(ZEMBRISK_PYTHON python3 REQUIRED)
set(icons)
foreach(size 192 512)
  add_custom_command(OUTPUT ${site}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${ZEMBRISK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/icon.py ${size} ${site}/icon-${size}.png
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/icon.py
    COMMENT "Drawing the page's icon: site/icon-${size}.png"
    VERBATIM)
  list(APPEND icons ${site}/icon-${size}.png)
endforeach()

set(written ${site}/index.html ${site}/zembrisk.js ${site}/LICENSE.txt
            ${site}/manifest.webmanifest ${site}/service-worker.js)
set(site_files ${written} ${site}/zembrisk.wasm ${icons})
# esbuild bundles the script's modules from their imports; site.py lists
# the modules it took in a depfile, so that a change to any of them, or a
# module added, writes the site again. The rest are the pages' own files.
find_program(ZEMBRISK_ESBUILD esbuild REQUIRED)
set(page_inputs)
foreach(file page.css index.html.in site_links.html.in manifest.webmanifest service-worker.js)
  list(APPEND page_inputs ${page_sources}/${file})
endforeach()

# The cells a terminal gives each character, for the screen: a module made
# from Debian's Unicode data (unicode-data), written beside copies of the
# page's sources (every module and the pages' own files) so that the screen
# imports it as the modules import each other. The site is made from the
# copies, and the script's unit tests run there (tests/web/CMakeLists.txt).
# Debian 12's terminals (tmux among them) count cells with the C library's
# wcwidth, whose table in glibc 2.36 is Unicode 14.0's.
set(ZEMBRISK_TERMINAL_LIBC 2.36)
set(ZEMBRISK_TERMINAL_UNICODE 14.0)
find_path(ZEMBRISK_UNICODE_DATA UnicodeData.txt PATHS /usr/share/unicode NO_DEFAULT_PATH
          REQUIRED)
set(unicode_files)
foreach(file UnicodeData.txt EastAsianWidth.txt DerivedAge.txt PropList.txt)
  list(APPEND unicode_files ${ZEMBRISK_UNICODE_DATA}/${file})
endforeach()
set(script ${PROJECT_BINARY_DIR}/script/console/web)
add_custom_command(OUTPUT ${script}/unicode_width.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${script}
  COMMAND ${ZEMBRISK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/unicode_width.py ${ZEMBRISK_UNICODE_DATA}
          ${ZEMBRISK_TERMINAL_UNICODE} ${ZEMBRISK_TERMINAL_LIBC} ${script}/unicode_width.js
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unicode_width.py ${unicode_files}
  COMMENT "Writing the screen's character widths: script/console/web/unicode_width.js"
  VERBATIM)
file(GLOB page_modules CONFIGURE_DEPENDS ${page_sources}/*.js)
set(page_files ${page_modules} ${page_inputs})
list(REMOVE_DUPLICATES page_files)
set(page_copies)
foreach(file IN LISTS page_files)
  get_filename_component(name ${file} NAME)
  list(APPEND page_copies ${script}/${name})
endforeach()
add_custom_command(OUTPUT ${page_copies}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${script}
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${script}
  DEPENDS ${page_files}
  COMMENT "Copying the page's sources beside its character widths"
  VERBATIM)

# The program's first screen, which the pages carry in their HTML: the
# module run to its first read under node, with the page's own modules
# (the copies beside the character widths).
find_program(ZEMBRISK_NODE node REQUIRED)
set(first_screen ${PROJECT_BINARY_DIR}/first-screen.json)
add_custom_command(OUTPUT ${first_screen}
  COMMAND ${ZEMBRISK_NODE} ${CMAKE_CURRENT_LIST_DIR}/first_screen.mjs ${script} ${module}
          ${first_screen}
  DEPENDS ${module} ${CMAKE_CURRENT_LIST_DIR}/first_screen.mjs ${page_copies}
          ${script}/unicode_width.js
  COMMENT "Running the program to its first read: first-screen.json"
  VERBATIM)

add_custom_command(OUTPUT ${written} ${one_file}
  COMMAND ${ZEMBRISK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/site.py ${ZEMBRISK_ESBUILD} ${module}
          ${script} ${PROJECT_SOURCE_DIR}/LICENSE ${site} ${one_file} ${PROJECT_VERSION}
          ${PROJECT_BINARY_DIR}/site.d ${first_screen}
  DEPENDS ${module} ${page_copies} ${script}/unicode_width.js ${first_screen}
          ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/site.py ${ZEMBRISK_ESBUILD}
  DEPFILE ${PROJECT_BINARY_DIR}/site.d
  COMMENT "Writing the web page: site/ and zembrisk-${PROJECT_VERSION}.html"
  VERBATIM)

add_custom_target(web_page ALL DEPENDS ${site_files} ${one_file})

# What the web zip holds beside the site and the one-file page (the release
# packs it): the manual as text and a README.
include(${PROJECT_SOURCE_DIR}/cmake/documents.cmake)
zembrisk_plain_manual(${zembrisk_documents}/zembrisk.txt)
configure_file(${PROJECT_SOURCE_DIR}/doc/web/README.txt ${zembrisk_documents}/README.txt @ONLY)
