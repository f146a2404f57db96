# Installing like any desktop program, and the Debian package of the same files:
#
#   bin/kelvaron
#   lib/<architecture>/kelvaron/kelvaron-gui.so   (windows and pictures, loaded when wanted)
#   share/applications/example.marrowfen.Kelvaron.desktop
#   share/metainfo/example.marrowfen.Kelvaron.metainfo.xml
#   share/icons/hicolor/{scalable,<n>x<n>}/apps/kelvaron.{svg,png}
#   share/man/man1/kelvaron.1.gz
#   share/doc/kelvaron/{copyright,changelog.gz}
#
#   cmake --install build [--prefix DIR]     (default prefix /usr/local)
#   cpack --config build/CPackConfig.cmake -G DEB -B DIR   (prefix /usr)
#
# scripts/package-check.sh builds the package and checks it with the
# validators and lintian.

include(GNUInstallDirs)

set(KELVARON_APP_ID example.marrowfen.Kelvaron)
set(kelvaron_doc_build ${CMAKE_BINARY_DIR}/doc)

# The manual page carries the project's version; it and the changelog are
# compressed as Debian wants them (-n: no name or time stamp inside).
configure_file(${CMAKE_SOURCE_DIR}/docs/kelvaron.1 ${kelvaron_doc_build}/kelvaron.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog ${kelvaron_doc_build}/changelog
               COPYONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(
    OUTPUT ${kelvaron_doc_build}/kelvaron.1.gz ${kelvaron_doc_build}/changelog.gz
    COMMAND ${GZIP_EXECUTABLE} -9nkf kelvaron.1 changelog
    DEPENDS ${kelvaron_doc_build}/kelvaron.1 ${kelvaron_doc_build}/changelog
    WORKING_DIRECTORY ${kelvaron_doc_build}
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(docs ALL DEPENDS ${kelvaron_doc_build}/kelvaron.1.gz
                                   ${kelvaron_doc_build}/changelog.gz)

install(TARGETS kelvaron RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${KELVARON_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${KELVARON_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${kelvaron_icon_folder}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${kelvaron_doc_build}/kelvaron.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/copyright ${kelvaron_doc_build}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvaron)

# The Debian package. Its dependencies come from the shared libraries the
# program links (dpkg-shlibdeps), plus the fonts its sheet is drawn with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaron)
set(CPACK_PACKAGE_VENDOR "Team Marrowfen")
set(CPACK_PACKAGE_CONTACT "Team Marrowfen <support@kelvaron.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fill and preview a sports team's roster workbook")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvaron is for coaches and team managers: type the team, the coach and the
players into one window, and Kelvaron fills a designed roster template, shows
the finished sheet in a zoomable preview and saves it as an Excel 97-2003
workbook (.xls). What is typed is kept between runs. The command line fills
roster workbooks from JSON or CSV files without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.marrowfen.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
