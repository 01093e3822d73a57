# Installation: `cmake --install build [--prefix DIR]` and the Debian package
# (`cpack -G DEB` in build/). Everything the programs need lies in one
# installation folder, which the uninstaller Tamberlow removes again:
#
#   <prefix>/lib/Corvane/                  Orvik, Tamberlow, the clean-up program,
#                                          the launcher, the shipped data,
#                                          "SetupInfo.txt" and the installation marker
#   <prefix>/share/applications/Corvane.desktop   the entry in the list of programs
#   <prefix>/share/applications/Corvane/          the menu folder (marker, "Uninstall Corvane")
#   <settings folder>/Corvane.ini                 the installer's settings file
#   <desktop>/Corvane.desktop                     the desktop shortcut (when asked for)
#
# The settings folder is /etc/xdg for an installation outside the home folder
# and $XDG_CONFIG_HOME (~/.config) for one inside it; both are where
# Tamberlow looks. At install time CORVANE_INSTALL_SETTINGS_DIR names another
# folder, and CORVANE_DESKTOP_SHORTCUT_DIR a folder for the desktop shortcut.

set(ORVIK_PRODUCT_NAME "Corvane")
set(ORVIK_INSTALL_FOLDER "lib/Corvane" CACHE STRING
    "Installation folder of the programs and their data, relative to the prefix")
set(ORVIK_INSTALL_SETTINGS_DIR "" CACHE PATH
    "Folder of the installer's settings file (empty: /etc/xdg, or ~/.config for a prefix in the home folder)")
option(ORVIK_INSTALL_DESKTOP_SHORTCUT "Put a shortcut to Orvik on the installing user's desktop" OFF)

install(TARGETS Orvik Tamberlow tamberlow-cleanup RUNTIME DESTINATION "${ORVIK_INSTALL_FOLDER}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/" DESTINATION "${ORVIK_INSTALL_FOLDER}"
        PATTERN ".gitkeep" EXCLUDE)
install(DIRECTORY "${ORVIK_GENERATED_DATA_DIR}/" DESTINATION "${ORVIK_INSTALL_FOLDER}"
        PATTERN ".gitkeep" EXCLUDE)
install(PROGRAMS "${CMAKE_SOURCE_DIR}/packaging/corvane-start" DESTINATION "${ORVIK_INSTALL_FOLDER}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/corvane.svg" DESTINATION "${ORVIK_INSTALL_FOLDER}")

# The files that name the installation are written at install time, when the
# prefix is known (`cmake --install --prefix` may change it).
configure_file("${CMAKE_SOURCE_DIR}/cmake/InstallRecords.cmake.in"
               "${CMAKE_BINARY_DIR}/InstallRecords.cmake" @ONLY)
install(SCRIPT "${CMAKE_BINARY_DIR}/InstallRecords.cmake")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "corvane")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop assistant for a psychiatrist's office (Orvik) with its uninstaller")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_INSTALL_PREFIX "/usr")
# The settings file lies outside the prefix (/etc/xdg): the package is staged
# through DESTDIR so that absolute folders work and the recorded paths are
# the installed ones.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6webenginecore6-bin, fonts-crosextra-carlito, fonts-liberation2, fonts-dejavu-core, hunspell-en-us, xdg-utils")
include(CPack)
