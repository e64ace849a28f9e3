# The Debian package (cpack -G DEB from a Release build; scripts/package.sh does it all).
set(CPACK_PACKAGE_NAME velkar)
set(CPACK_PACKAGE_VENDOR "The Velkar developers")
set(CPACK_PACKAGE_CONTACT "${VELKAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer, converter and light editor for Commodore 64 graphics")
set(CPACK_PACKAGE_DESCRIPTION "Velkar reads the picture files of many C64 paint, print and demo
programs, also straight out of D64 disk images, converts ordinary pictures into
the colour limits of the C64 graphics modes, lets you retouch them, and writes
C64 formats or BMP, GIF, JPEG and PNG. It brings C64 file types, thumbnails in
the file manager and the command-line tool velkar-cli.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velkar)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries the programs link, found by dpkg-shlibdeps (not the -dev packages).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its display plugins (X11, Wayland) in a package of their own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
