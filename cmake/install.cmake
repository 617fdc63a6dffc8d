# What a player installs: the binary under games/ (where Debian puts games), what the game
# reads at run time under share/kiru (Resources::findRoot looks there from the binary's
# folder), a desktop entry, an icon, the manual page, the copyright and the changelog. The
# art's SVG sources, their generator scripts and manifests, and the notes beside the assets
# stay in the source tree. CPack makes a .deb of the same files that lintian passes clean.
include(GNUInstallDirs)
set(KIRU_INSTALL_BINDIR games CACHE STRING "Where the binary is installed, under the prefix")
install(TARGETS kiru RUNTIME DESTINATION ${KIRU_INSTALL_BINDIR})
install(DIRECTORY assets DESTINATION ${CMAKE_INSTALL_DATADIR}/kiru
  PATTERN "src" EXCLUDE         # SVG sources of the art
  PATTERN "gen" EXCLUDE         # their generators
  PATTERN "*.svg" EXCLUDE
  PATTERN "*.py" EXCLUDE
  PATTERN "manifest.json" EXCLUDE
  PATTERN "rig.json" EXCLUDE
  PATTERN "*.md" EXCLUDE
  PATTERN "*.txt" EXCLUDE)
install(DIRECTORY data DESTINATION ${CMAKE_INSTALL_DATADIR}/kiru FILES_MATCHING PATTERN "*.json")
# The list of the assets above, which the game reads instead of listing their folders.
install(FILES ${KIRU_ASSET_MANIFEST} DESTINATION ${CMAKE_INSTALL_DATADIR}/kiru)
install(FILES dist/kiru.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/kiru.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES dist/kiru.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The fonts' licence goes with the fonts.
install(FILES assets/fonts/OFL.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME fonts-OFL.txt)

set(KIRU_PACKAGE_CONTACT "KIRU developers <kiru@example.org>" CACHE STRING "The .deb's maintainer field")
if(KIRU_PACKAGE_CONTACT MATCHES "@localhost>$")  # an older build folder's default, refused by lintian
  set(KIRU_PACKAGE_CONTACT "KIRU developers <kiru@example.org>" CACHE STRING "The .deb's maintainer field" FORCE)
endif()
set(KIRU_COPYRIGHT_HOLDER "The KIRU developers" CACHE STRING "Who holds the game's copyright")
set(KIRU_COPYRIGHT_YEARS "2026" CACHE STRING "The years of the game's copyright")
set(KIRU_LICENSE_NAME "proprietary" CACHE STRING "The game's licence, as a copyright-format short name")
set(KIRU_LICENSE_FILE "" CACHE FILEPATH "The game's licence text (empty: all rights reserved)")

# The manual page is written from --help's text (the emulator runs it in a cross build).
set(kiru_manpage ${CMAKE_BINARY_DIR}/kiru.6.gz)
add_custom_command(OUTPUT ${kiru_manpage}
  COMMAND ${CMAKE_COMMAND} "-DKIRU=${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:kiru>" -DVERSION=${PROJECT_VERSION}
          -DDESCRIPTION=${CMAKE_SOURCE_DIR}/dist/debian/description.txt -DOUT=${CMAKE_BINARY_DIR}/kiru.6
          -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/kiru.6
  DEPENDS kiru ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake ${CMAKE_SOURCE_DIR}/dist/debian/description.txt
  COMMENT "Writing the manual page kiru.6 from kiru --help")
# The copyright file: the game's licence and the fonts' (the OFL's text from the fonts' own copyright).
file(READ assets/fonts/OFL.txt kiru_fonts_copyright)
string(REGEX MATCH "License: OFL-1.1\n( [^\n]*\n)+" KIRU_OFL_PARAGRAPH "${kiru_fonts_copyright}")
if(KIRU_LICENSE_FILE)
  file(READ "${KIRU_LICENSE_FILE}" KIRU_LICENSE_TEXT)
else()
  set(KIRU_LICENSE_TEXT "All rights reserved. No licence to copy, change or pass on the game is given beyond what the law allows.")
endif()
string(REGEX REPLACE "\n+$" "" KIRU_LICENSE_TEXT "${KIRU_LICENSE_TEXT}")
string(REGEX REPLACE "\n\n" "\n.\n" KIRU_LICENSE_TEXT "${KIRU_LICENSE_TEXT}")
string(REPLACE "\n" "\n " KIRU_LICENSE_TEXT " ${KIRU_LICENSE_TEXT}")
configure_file(dist/debian/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
configure_file(dist/debian/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
set(kiru_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${kiru_changelog}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/changelog > ${kiru_changelog}
  DEPENDS ${CMAKE_BINARY_DIR}/changelog)
add_custom_target(kiru_docs ALL DEPENDS ${kiru_manpage} ${kiru_changelog})
install(FILES ${kiru_manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${kiru_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kiru)
set(CPACK_PACKAGE_VENDOR KIRU)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-guessing quiz across five Indonesian cities")
set(CPACK_PACKAGE_CONTACT "${KIRU_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
file(READ dist/debian/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "" CACHE STRING "The .deb's homepage field (empty: none)")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded when the game first goes online, not linked: shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libsdl2-mixer-2.0-0")
# The menu's links open in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
