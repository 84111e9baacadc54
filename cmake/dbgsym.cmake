# Run by cpack after the packages are made (CPACK_POST_BUILD_SCRIPTS): completes each debug
# symbol package (.ddeb) as dh_strip makes them. CPack lists the debug files in md5sums by their
# absolute paths in its staging folder, so md5sums is written again from the files; the doc
# folder is a link to the one of the package whose symbols it holds (for the copyright file and
# the changelog); the debug files are not executable.
foreach(_ddeb ${CPACK_PACKAGE_FILES})
  if(NOT _ddeb MATCHES "\\.ddeb$")
    continue()
  endif()
  set(_root ${_ddeb}.tree)
  file(REMOVE_RECURSE ${_root})
  execute_process(COMMAND dpkg-deb -R ${_ddeb} ${_root} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb -f ${_ddeb} Package Depends
                  OUTPUT_VARIABLE _fields COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "Package: ([^\n]+)" _ ${_fields})
  set(_package ${CMAKE_MATCH_1})
  string(REGEX MATCH "Depends: ([^ \n]+)" _ ${_fields})
  set(_parent ${CMAKE_MATCH_1})
  file(GLOB_RECURSE _debug RELATIVE ${_root} ${_root}/usr/*)
  set(_sums "")
  foreach(_f ${_debug})
    file(CHMOD ${_root}/${_f} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 ${_root}/${_f} _md5)
    string(APPEND _sums "${_md5}  ${_f}\n")
  endforeach()
  file(WRITE ${_root}/DEBIAN/md5sums "${_sums}")
  file(MAKE_DIRECTORY ${_root}/usr/share/doc)
  file(CREATE_LINK ${_parent} ${_root}/usr/share/doc/${_package} SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${_root} ${_ddeb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${_root})
endforeach()
