# The browser build, configured by scripts/web with emcmake: the libraries
# come from the cache scripts/web fills (CMAKE_PREFIX_PATH), the page from
# this folder. The game lands in ${CMAKE_BINARY_DIR}/site: index.html,
# luckystick.js, luckystick.wasm and luckystick.data (the font).

# Static-only builds of the SDL libraries name their targets "-static".
find_package(SDL2 REQUIRED)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
find_package(box2d REQUIRED)
find_package(SQLite3 REQUIRED)

# The page's fetch() instead of libcurl and its thread.
set(LUCKY_NETWORK_LIBRARIES)
set(LUCKY_SOURCES_NOT_BUILT ${CMAKE_SOURCE_DIR}/platform/Web.cpp)

# Bad script lines and broken files are reported through exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# This C++ library has coroutines only as <experimental/coroutine> (platform/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(LUCKY_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(LUCKY_WEB_SITE ${CMAKE_BINARY_DIR}/site)

set(LUCKY_WEB_PAGE_SOURCES ${CMAKE_SOURCE_DIR}/app/web)

# What every page of ours links with: a page of its own, growing memory, and
# the JavaScript helpers SDL's audio and our callbacks use.
function(lucky_web_target target folder)
  set(page ${LUCKY_WEB_PAGE_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-functions.json")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/library-functions.json)
endfunction()

function(lucky_web_page target)
  set(page ${LUCKY_WEB_PAGE_SOURCES})
  if(NOT EXISTS ${LUCKY_WEB_FONT})
    message(FATAL_ERROR "The browser build needs ${LUCKY_WEB_FONT} (Debian package fonts-dejavu-core)")
  endif()
  lucky_web_target(${target} ${LUCKY_WEB_SITE})
  target_link_options(${target} PRIVATE
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "SHELL:--pre-js ${page}/pre.js"
    # The same font path as on desktop, inside the page's file system.
    "SHELL:--preload-file ${LUCKY_WEB_FONT}@${LUCKY_WEB_FONT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/pre.js)
  configure_file(${page}/index.html ${LUCKY_WEB_SITE}/index.html COPYONLY)

  # The browser web client's own checks, a page beside the game's that the
  # browser test loads (tests/browser).
  set(checks ${CMAKE_BINARY_DIR}/checks)
  add_executable(webclient_check ${CMAKE_SOURCE_DIR}/tests/browser/WebClientPage.cpp)
  target_link_libraries(webclient_check PRIVATE lucky_platform)
  lucky_web_target(webclient_check ${checks})
  configure_file(${CMAKE_SOURCE_DIR}/tests/browser/webclient.html ${checks}/webclient.html COPYONLY)

  # Installable: the manifest and the icons, the game's lucky block drawn
  # by the desktop's icon tool, built here to run under node at build time.
  configure_file(${page}/manifest.webmanifest ${LUCKY_WEB_SITE}/manifest.webmanifest COPYONLY)
  add_executable(luckystick_web_icons ${CMAKE_SOURCE_DIR}/app/desktop/MakeIcons.cpp)
  target_link_libraries(luckystick_web_icons PRIVATE lucky_game)
  set_target_properties(luckystick_web_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
                        SUFFIX ".js")
  # One file, the program inside: this node would fetch() a separate one as from the web.
  target_link_options(luckystick_web_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
                      -sEXIT_RUNTIME=1)
  find_program(LUCKY_NODE NAMES node nodejs REQUIRED)
  find_program(LUCKY_PYTHON NAMES python3 REQUIRED)
  set(drawn ${CMAKE_BINARY_DIR}/icons)
  set(site_icons ${LUCKY_WEB_SITE}/icon-192.png ${LUCKY_WEB_SITE}/icon-512.png ${LUCKY_WEB_SITE}/favicon.ico)
  add_custom_command(OUTPUT ${site_icons}
    COMMAND ${LUCKY_NODE} $<TARGET_FILE:luckystick_web_icons> ${drawn} 32 192 512
    COMMAND ${LUCKY_PYTHON} ${page}/site.py icons ${drawn} ${LUCKY_WEB_SITE}
    DEPENDS luckystick_web_icons ${page}/site.py
    COMMENT "Drawing the site's icons" VERBATIM)
  add_custom_target(lucky_web_icons DEPENDS ${site_icons})

  # When the site was last built from the sources (the browser test skips an
  # older one); first the service worker, stamped with this build's files.
  add_custom_target(lucky_web_built ALL
                    COMMAND ${LUCKY_PYTHON} ${page}/site.py worker ${page}/sw.js ${LUCKY_WEB_SITE}
                    COMMAND ${CMAKE_COMMAND} -E touch ${LUCKY_WEB_SITE}/.built
                    DEPENDS ${target} webclient_check lucky_web_icons ${page}/sw.js VERBATIM)
endfunction()
