# The Debian package: `cmake --build --preset linux-package --target package` writes
# calendar-tevorin_<version>_amd64.deb of the perpetual calendar into the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calendar-tevorin)
set(CPACK_PACKAGE_VERSION ${TEVORIN_VERSION})
set(CPACK_PACKAGE_VENDOR "Calendar Tevorin developers")
set(CPACK_PACKAGE_CONTACT "${TEVORIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install rules see the package's own prefix, so that the start at login lands in /etc.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TEVORIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Under the wlroots compositors but sway, the wallpaper is drawn by a swaybg the program starts.
# The card's names in other languages are written in its own family, which shows Latin, Greek
# and Cyrillic; other scripts take the fonts that a desktop in their language already has.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "swaybg, fonts-dejavu-core")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps a calendar picture of the day on the desktop")
# The summary is the synopsis line; this is the text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Calendar Tevorin installs a picture of the month as the desktop
wallpaper, with a red box around today, and keeps it up to date: at
login, when the day changes and when the screen resolution changes.
It starts minimized with each desktop session. The pictures describe
${TEVORIN_YEARS_TEXT}.")
# The start at login is the administrator's to change, and a change survives upgrades.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/xdg/autostart/calendar-tevorin.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
