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

function(lucky_web_page target)
  set(page ${CMAKE_SOURCE_DIR}/app/web)
  if(NOT EXISTS ${LUCKY_WEB_FONT})
    message(FATAL_ERROR "The browser build needs ${LUCKY_WEB_FONT} (Debian package fonts-dejavu-core)")
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUCKY_WEB_SITE} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-functions.json"
    "SHELL:--pre-js ${page}/pre.js"
    # The same font path as on desktop, inside the page's file system.
    "SHELL:--preload-file ${LUCKY_WEB_FONT}@${LUCKY_WEB_FONT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/pre.js ${page}/library-functions.json)
  configure_file(${page}/index.html ${LUCKY_WEB_SITE}/index.html COPYONLY)
endfunction()
