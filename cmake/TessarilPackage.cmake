# The Debian package: `cpack -G DEB` in a build folder makes tessaril_<version>_<arch>.deb,
# installing into /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaril)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tessaril")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator of the DU52310 M-Bus / BACnet converter")
set(CPACK_PACKAGE_DESCRIPTION "\
Describe a site's M-Bus meters, compile the description into the converter's bank \
images, flash them over Ethernet or the serial boot loader, scan a live M-Bus line \
through the converter and export the BACnet object list (EDE file). Also holds the \
serial updater Ser_52310_Update, the command-line tool tessaril-cli and the converter \
simulator tessaril-sim.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessaril <support@tessaril.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tessaril.example")
# The libraries the programs link are found by dpkg-shlibdeps, with the versions
# their symbols need. Qt's platform plugins are loaded, not linked, so they are
# named here; without them no window can open. The icons go into the hicolor theme.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, hicolor-icon-theme")

include(CPack)
