# The Windows installer, made by CPack with NSIS from the script in nsis/:
# `cmake --build --preset windows-package --target package` writes
# CalendarTevorin-<version>-win64.exe of the perpetual calendar into the build folder.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "CalendarTevorin")
set(CPACK_PACKAGE_VENDOR "${TEVORIN_VENDOR}")
set(CPACK_PACKAGE_VERSION "${TEVORIN_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keeps a calendar picture of the day on the desktop")
set(CPACK_PACKAGE_FILE_NAME "CalendarTevorin-${TEVORIN_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Calendar Tevorin")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${TEVORIN_INSTALL_KEY}")
set(CPACK_NSIS_DISPLAY_NAME "Calendar Tevorin")
set(CPACK_NSIS_PACKAGE_NAME "Calendar Tevorin")
set(CPACK_NSIS_MUI_ICON "${TEVORIN_WINDOWS_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${CPACK_NSIS_MUI_ICON}")
# Read by the script in nsis/.
set(CPACK_NSIS_TEVORIN_COPYRIGHT "${TEVORIN_COPYRIGHT}")
# The installer's version information takes four numbers.
set(CPACK_NSIS_TEVORIN_VERSION_FOUR "${TEVORIN_VERSION}.0")
set(CPACK_NSIS_TEVORIN_EXE "calendar-tevorin.exe")
set(CPACK_NSIS_TEVORIN_WINDOW_CLASS "CalendarTevorinMain")

# CPack takes its NSIS.template.in from the module path before its own.
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")
include(CPack)
