# Installation in the XDG layout: the programs in PREFIX/bin, the authored data in
# PREFIX/share/stackmate/data (where an installed program looks for it), the desktop entry and
# the icons under PREFIX/share; and a Debian package of the same by CPack.
include(GNUInstallDirs)

install(TARGETS stackmate stackmate-cli stackmate-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/stackmate/data)
# The browser build's page, when `make web` has made it: stackmate-server serves it by default.
set(STACKMATE_WEB_SITE "${CMAKE_SOURCE_DIR}/build-web/site" CACHE PATH
  "The packed page of the browser build to install beside the programs")
install(DIRECTORY ${STACKMATE_WEB_SITE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/stackmate/web
        OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/stackmate.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/stackmate.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/icon/stackmate.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stackmate)
set(CPACK_PACKAGE_VENDOR "Stackmate")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A strategy board game of stacked towers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY stackmate)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Stackmate developers <games@stackmate.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries are found by dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Only the programs and their files, not the test programs' components.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
