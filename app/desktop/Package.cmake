# The Debian package (scripts/package): the game in /usr/games with its
# desktop entry, icons, AppStream metadata and man page. The font comes from
# fonts-dejavu-core and the libraries' packages from dpkg-shlibdeps. Saves
# live in the user's data directory, never in the package, and no maintainer
# script touches them, so removing the package leaves them in place.

set(LUCKY_RELEASE_DATE 2026-12-24)  # of PROJECT_VERSION; the metadata and the changelog show it
set(LUCKY_PACKAGE_MAINTAINER "Lucky Stick developers <maintainers@luckystick.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(LUCKY_ICON_SIZES 16 32 48 64 128 256)

set(desktop_src ${CMAKE_CURRENT_LIST_DIR})
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)

# The icons are drawn at build time by the game's own picture code.
add_executable(luckystick_icons ${desktop_src}/MakeIcons.cpp)
target_link_libraries(luckystick_icons PRIVATE lucky_game)
set(icon_files)
foreach(size IN LISTS LUCKY_ICON_SIZES)
  list(APPEND icon_files ${desktop_out}/icons/${size}x${size}/apps/luckystick.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND luckystick_icons ${desktop_out}/icons ${LUCKY_ICON_SIZES}
  DEPENDS luckystick_icons
  COMMENT "Drawing the icons")

execute_process(COMMAND date -u -R -d ${LUCKY_RELEASE_DATE}
  OUTPUT_VARIABLE LUCKY_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND date -u +%s -d ${LUCKY_RELEASE_DATE}
  OUTPUT_VARIABLE LUCKY_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
# Named after its reverse-DNS component id, the phone builds' package name.
configure_file(${desktop_src}/luckystick.metainfo.xml.in ${desktop_out}/org.example.luckystick.metainfo.xml @ONLY)
configure_file(${desktop_src}/changelog.in ${desktop_out}/changelog @ONLY)
# -n: no name or time stamp inside, so the same sources give the same package.
add_custom_command(OUTPUT ${desktop_out}/changelog.gz
  COMMAND gzip -9nc ${desktop_out}/changelog > ${desktop_out}/changelog.gz
  DEPENDS ${desktop_out}/changelog)
set(desktop_files ${icon_files} ${desktop_out}/changelog.gz)

# The man page is the program's own --help, so it never falls behind it; it
# is dated by the release, not by the day of the build.
find_program(LUCKY_HELP2MAN help2man)
if(LUCKY_HELP2MAN)
  add_custom_command(OUTPUT ${desktop_out}/luckystick.6.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LUCKY_RELEASE_EPOCH} ${LUCKY_HELP2MAN} --no-info --section=6 --version-string=${PROJECT_VERSION}
      "--name=break lucky blocks in a side-view block world" --include=${desktop_src}/luckystick.h2m
      --output=${desktop_out}/luckystick.6 $<TARGET_FILE:luckystick>
    COMMAND gzip -9nf ${desktop_out}/luckystick.6
    DEPENDS luckystick ${desktop_src}/luckystick.h2m
    COMMENT "Writing the man page from --help")
  list(APPEND desktop_files ${desktop_out}/luckystick.6.gz)
  install(FILES ${desktop_out}/luckystick.6.gz DESTINATION share/man/man6)
else()
  message(STATUS "help2man not found: the Debian package is built without its man page")
endif()
add_custom_target(luckystick_desktop ALL DEPENDS ${desktop_files})

install(TARGETS luckystick RUNTIME DESTINATION games)
install(FILES ${desktop_src}/luckystick.desktop DESTINATION share/applications)
install(FILES ${desktop_out}/org.example.luckystick.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${desktop_out}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${desktop_src}/copyright ${desktop_out}/changelog.gz DESTINATION share/doc/luckystick)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME luckystick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view block-world game of lucky blocks")
set(CPACK_PACKAGE_DESCRIPTION "\
A stick figure runs, jumps and climbs through a grid of blocks, breaks\n\
and places them, keeps an inventory, crafts, eats and fights. Thirty\n\
hand-made levels are cleared by breaking their lucky blocks, each\n\
releasing a fixed surprise: an item, a structure, a trap, zombies,\n\
creepers, TNT or snowfall.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LUCKY_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)

if(TARGET luckystick_tests)
  target_compile_definitions(luckystick_tests PRIVATE LUCKY_ICON_TOOL="$<TARGET_FILE:luckystick_icons>")
  add_dependencies(luckystick_tests luckystick_icons)
  add_test(NAME DebianPackage
    COMMAND ${desktop_src}/checkPackage.sh ${CMAKE_BINARY_DIR} $<BOOL:${LUCKY_SANITIZE}> $<BOOL:${LUCKY_HELP2MAN}>)
  # One of the longest tests: started first so the rest of the suite runs beside it.
  set_tests_properties(DebianPackage PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 COST 1000)
endif()
