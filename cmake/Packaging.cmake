# Debian package of the installed tree: cpack -G DEB in the build folder
# gives morvale_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tovask)
set(CPACK_PACKAGE_CONTACT "Tovask <${MORVALE_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Truevision Targa to JPEG image converter")
set(CPACK_PACKAGE_DESCRIPTION "Tovask TGA to JPG converts Truevision Targa images to JPEG, with \
rotation, resizing, flips, colour adjustments, a painted frame, text or image watermarks, \
output names from a filename mask and a chosen file date. It has a small window with a \
preferences dialog and a command line with profile files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MORVALE_WEB_SITE})
# Library dependencies come from the binaries; what is loaded by name (the
# Qt platform plugins of the window) and the interface font are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
include(CPack)
