# Run by cpack once the tree is staged and before the package is made: the
# package's library dependencies, from dpkg-shlibdeps over its ELF files.
# CPack's own scan stays off because it also writes ldconfig calls into the
# maintainer scripts whenever a library lies below /usr/lib; the program's
# module is private (lib/morvale/, opened by path), so no script is wanted.
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
set(elf_files)
foreach(path IN LISTS staged)
  if(NOT IS_SYMLINK "${stage}/${path}")
    file(READ "${stage}/${path}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND elf_files "${path}")
    endif()
  endif()
endforeach()
if(NOT elf_files)
  return()
endif()

# dpkg-shlibdeps wants a debian/control in its working folder; DEBIAN/ lets
# it resolve $ORIGIN. Both are removed before packaging.
file(MAKE_DIRECTORY "${stage}/debian" "${stage}/DEBIAN")
file(WRITE "${stage}/debian/control" "")
execute_process(
  COMMAND dpkg-shlibdeps -l${stage}${CPACK_PACKAGING_INSTALL_PREFIX}/lib/morvale --ignore-missing-info -O ${elf_files}
  WORKING_DIRECTORY "${stage}"
  OUTPUT_VARIABLE shlibdeps_output
  ERROR_VARIABLE shlibdeps_error
  RESULT_VARIABLE shlibdeps_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${stage}/debian" "${stage}/DEBIAN")
if(NOT shlibdeps_result EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${shlibdeps_error}")
endif()
string(REGEX REPLACE "^.*Depends=" "" library_depends "${shlibdeps_output}")
if(library_depends)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${library_depends}")
endif()
