# Debian package of the installed tree: cpack -G DEB in the build folder
# gives morvale_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tovask)
set(CPACK_PACKAGE_CONTACT "Tovask <${MORVALE_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Truevision Targa to JPEG image converter")
# Lines under 80 columns, as Debian's tools want them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tovask TGA to JPG converts Truevision Targa images to JPEG, with rotation,"
  "resizing, flips, colour adjustments, a painted frame, text or image"
  "watermarks, output names from a filename mask and a chosen file date."
  "It has a small window with a preferences dialog and a command line with"
  "profile files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MORVALE_WEB_SITE})
# What is loaded by name (the Qt platform plugins of the window) and the
# interface font are named here; the library dependencies are added from the
# staged binaries (debian/package_depends.cmake says why not by CPack's scan).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
# morvale-across-hosts runs GNU parallel.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "parallel")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/package_depends.cmake)

# The package's documents: the machine-readable copyright file and the
# changelog, compressed as Debian keeps it (also installed by cmake --install).
set(package_doc_dir ${CMAKE_BINARY_DIR}/package-doc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${package_doc_dir}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${package_doc_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${package_doc_dir}/changelog.gz
  COMMAND gzip -9nf -k ${package_doc_dir}/changelog
  DEPENDS ${package_doc_dir}/changelog)
add_custom_target(package_changelog ALL DEPENDS ${package_doc_dir}/changelog.gz)
install(FILES ${package_doc_dir}/copyright ${package_doc_dir}/changelog.gz DESTINATION share/doc/morvale)
include(CPack)
