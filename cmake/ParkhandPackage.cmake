# What a desktop and a packager expect beside the binary: the desktop entry, the icon in the
# hicolor sizes, the AppStream metainfo, the manual page, and the Debian package (cpack -G DEB).
# The binary and its assets are installed by src/app.

set(PARKHAND_HOMEPAGE "https://parkhand.example.org" CACHE STRING
    "Homepage named in the package and the metainfo (its /screenshots/park.png is the screenshot)")
set(PARKHAND_APP_ID "org.example.parkhand" CACHE STRING "AppStream component id")
set(PARKHAND_MAINTAINER "The Parkhand developers <parkhand@example.org>" CACHE STRING
    "Maintainer of the Debian package")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

set(pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(pkg_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# The changelog's newest entry must be the version being packaged.
file(STRINGS ${pkg_src}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^parkhand \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_top}', "
                      "but the project is version ${PROJECT_VERSION}: add an entry")
endif()

configure_file(${pkg_src}/parkhand.metainfo.xml.in ${pkg_out}/${PARKHAND_APP_ID}.metainfo.xml @ONLY)

# Icons: every hicolor size from the one drawing.
set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  set(png ${pkg_out}/icons/${size}x${size}/parkhand.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${pkg_src}/parkhand.svg
    DEPENDS ${pkg_src}/parkhand.svg
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${pkg_src}/parkhand.svg DESTINATION share/icons/hicolor/scalable/apps)

# The manual page is the binary's own --help and --version (section 6: games) with the
# sections of packaging/parkhand.h2m (what the game is, the save folder). Debian wants
# it and the changelog compressed, without a time stamp (gzip -n) so a rebuild is identical.
set(man ${pkg_out}/parkhand.6)
add_custom_command(OUTPUT ${man}.gz
  COMMAND ${HELP2MAN} --no-info --section=6 --source=Parkhand
          "--name=3D park game: lead the visitors, run the rides, build the park"
          --include=${pkg_src}/parkhand.h2m --output=${man} $<TARGET_FILE:parkhand>
  COMMAND ${GZIP} -9nf ${man}
  DEPENDS parkhand ${pkg_src}/parkhand.h2m
  COMMENT "Writing the manual page from parkhand --help")
add_custom_command(OUTPUT ${pkg_out}/changelog.gz
  COMMAND ${GZIP} -9nc ${pkg_src}/changelog > ${pkg_out}/changelog.gz
  DEPENDS ${pkg_src}/changelog)
add_custom_target(parkhand_desktop_files ALL DEPENDS ${icon_files} ${man}.gz ${pkg_out}/changelog.gz)

install(FILES ${pkg_src}/parkhand.desktop DESTINATION share/applications)
install(FILES ${pkg_out}/${PARKHAND_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${man}.gz DESTINATION share/man/man6)
install(FILES ${pkg_src}/copyright ${pkg_out}/changelog.gz DESTINATION share/doc/parkhand)

# The Debian package. Its library dependencies come from dpkg-shlibdeps on the binary; what
# the binary opens without linking it (the font files, Mesa's GL drivers) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parkhand)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Parkhand developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D park game: lead the visitors, run the rides")
set(CPACK_PACKAGE_DESCRIPTION
    "Parkhand is a 3D park game. You lead visitors from the bus stop through\n"
    "the ticket windows to the rides, collect what the rides earn, and spend it\n"
    "on new buildings and upgrades. It plays in a window with sound and keeps\n"
    "your progress in a SQLite file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PARKHAND_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PARKHAND_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
include(CPack)
