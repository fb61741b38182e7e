# cmake -P: writes the web page's files from the optimised module.
#   MODULE       the module, already in the site folder (zembrisk.wasm)
#   PAGE_SOURCES console/web/ (zembrisk.js, page.js, page.css, index.html.in,
#                manifest.webmanifest, service-worker.js)
#   LICENSE      the licence, copied as LICENSE.txt
#   SITE         the site folder
#   ONE_FILE     the one-file page, with the script and the module inlined
#   VERSION      the program's version
#
# Each file is named by a query with the version and the start of its own
# hash, so that a browser never mixes the files of two builds.

# Base64 of the bytes that `hex` spells.
function(base64_of_hex hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  math(EXPR whole "${length} / 6 * 6")
  set(text "")
  set(at 0)
  while(at LESS whole)
    string(SUBSTRING "${hex}" ${at} 6 group)
    math(EXPR value "0x${group}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 c)
      string(APPEND text "${c}")
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  math(EXPR rest "${length} - ${whole}")
  if(rest EQUAL 2)
    string(SUBSTRING "${hex}" ${at} 2 group)
    math(EXPR value "0x${group} << 16")
    set(shifts 18 12)
    set(padding "==")
  elseif(rest EQUAL 4)
    string(SUBSTRING "${hex}" ${at} 4 group)
    math(EXPR value "0x${group} << 8")
    set(shifts 18 12 6)
    set(padding "=")
  else()
    set(shifts)
    set(padding "")
  endif()
  foreach(shift ${shifts})
    math(EXPR index "(${value} >> ${shift}) & 63")
    string(SUBSTRING "${alphabet}" ${index} 1 c)
    string(APPEND text "${c}")
  endforeach()
  set(${out} "${text}${padding}" PARENT_SCOPE)
endfunction()

# A Content-Security-Policy source for an inline script.
function(script_hash script out)
  string(SHA256 hex "${script}")
  base64_of_hex(${hex} hash)
  set(${out} "'sha256-${hash}'" PARENT_SCOPE)
endfunction()

function(cache_token file out)
  file(SHA256 ${file} hex)
  string(SUBSTRING ${hex} 0 12 start)
  set(${out} "${VERSION}-${start}" PARENT_SCOPE)
endfunction()

# The page and its policy: no request but the page's own files, no cookies
# or storage reached by anything, no framing tricks through <base>. The
# site also has its manifest, its icons and the worker that keeps its files.
function(write_page path script sources head)
  script_hash("${script}" hash)
  script_hash("${style}" style_hash)
  set(policy "default-src 'none'; script-src ${sources} ${hash} 'wasm-unsafe-eval'; ")
  string(APPEND policy "style-src ${style_hash}; base-uri 'none'; form-action 'none'")
  if(sources STREQUAL "'self'")
    string(APPEND policy "; img-src 'self'; connect-src 'self'; manifest-src 'self'")
    string(APPEND policy "; worker-src 'self'")
  else()
    string(APPEND policy "; img-src data:")
  endif()
  file(READ ${PAGE_SOURCES}/index.html.in page)
  string(REPLACE "@ZEMBRISK_POLICY@" "${policy}" page "${page}")
  string(REPLACE "@ZEMBRISK_HEAD@" "${head}" page "${page}")
  string(REPLACE "@ZEMBRISK_VERSION@" "${VERSION}" page "${page}")
  string(REPLACE "@ZEMBRISK_STYLE@" "${style}" page "${page}")
  string(REPLACE "@ZEMBRISK_SCRIPT@" "${script}" page "${page}")
  file(WRITE ${path} "${page}")
endfunction()

file(READ ${PAGE_SOURCES}/zembrisk.js script)
file(READ ${PAGE_SOURCES}/page.js page_script)
file(READ ${PAGE_SOURCES}/page.css style)
cache_token(${MODULE} module_token)
string(REPLACE "@ZEMBRISK_MODULE_FILE@" "zembrisk.wasm?v=${module_token}" site_script "${script}")
file(WRITE ${SITE}/zembrisk.js "${site_script}")
cache_token(${SITE}/zembrisk.js script_token)
set(script_file "zembrisk.js?v=${script_token}")
set(module_file "zembrisk.wasm?v=${module_token}")
# The module is asked for at once, beside the script, not after it.
set(head "<link rel=\"modulepreload\" href=\"${script_file}\">\n")
string(APPEND head "<link rel=\"preload\" href=\"${module_file}\" as=\"fetch\" crossorigin>\n")
string(APPEND head "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n")
string(APPEND head "<link rel=\"icon\" href=\"icon-192.png\" sizes=\"192x192\">\n")
string(REPLACE "@ZEMBRISK_SCRIPT_FILE@" "./${script_file}" site_page_script "${page_script}")
write_page(${SITE}/index.html "\n${site_page_script}" "'self'" "${head}")
configure_file(${LICENSE} ${SITE}/LICENSE.txt COPYONLY)
configure_file(${PAGE_SOURCES}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
# The worker's list: the page under the name a visit starts from, and the
# files it asks for.
cache_token(${SITE}/index.html site_token)
file(READ ${PAGE_SOURCES}/service-worker.js worker)
set(kept "./ ${script_file} ${module_file} manifest.webmanifest icon-192.png icon-512.png")
string(REPLACE "@ZEMBRISK_SITE_FILES@" "${kept}" worker "${worker}")
string(REPLACE "@ZEMBRISK_SITE_TOKEN@" "${site_token}" worker "${worker}")
file(WRITE ${SITE}/service-worker.js "${worker}")

# The one-file page: the script with the module inlined, the page's own
# start-up after it, which then needs no import.
file(READ ${MODULE} module_hex HEX)
base64_of_hex(${module_hex} module_base64)
string(REPLACE "@ZEMBRISK_MODULE_BASE64@" "${module_base64}" one_file_script "${site_script}")
string(REPLACE "import { mount } from \"@ZEMBRISK_SCRIPT_FILE@\";\n" "" one_file_page_script
  "${page_script}")
write_page(${ONE_FILE} "\n${one_file_script}${one_file_page_script}" ""
  "<link rel=\"icon\" href=\"data:,\">\n")
