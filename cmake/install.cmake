# What `cmake --install` puts under the prefix and `cpack -G DEB` packs: the three programs in
# bin, the desktop entry, the icon in the hicolor theme (PNGs made at build time from the icon
# resource), the mission file type, a manual page and a bash completion script for each program
# (in share/bash-completion/completions, where bash-completion loads it by the program's name).
include(GNUInstallDirs)

install(TARGETS missiontool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET datakit)
  install(TARGETS datakit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(MD_ICON_SIZES 48 256)
if(TARGET missioned)
  install(TARGETS missioned RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/missioned.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/missioned.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  set(_pngs)
  foreach(_size ${MD_ICON_SIZES})
    set(_png ${CMAKE_BINARY_DIR}/icons/${_size}/missioned.png)
    add_custom_command(
      OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${_size}
      COMMAND icon_png ${PROJECT_SOURCE_DIR}/resources/icons/6034.xpm ${_size} ${_png}
      DEPENDS icon_png ${PROJECT_SOURCE_DIR}/resources/icons/6034.xpm
      COMMENT "Making the ${_size} pixel icon"
      VERBATIM)
    list(APPEND _pngs ${_png})
    install(FILES ${_png}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${_pngs})
endif()

foreach(_page missioned missiontool datakit)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${_page}.1
                 ${CMAKE_BINARY_DIR}/man/${_page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${_page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/${_page}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()

# The Debian package: installed under /usr, its run-time dependencies (Qt 6 widgets, libpng,
# libjpeg, the C++ run-time) found by dpkg-shlibdeps from the programs themselves.
set(CPACK_PACKAGE_NAME missioned)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "missioned developers <missioned@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mission editor for a squad-based tactical shooter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
