# What `cmake --install` puts under the prefix and `cpack -G DEB` packs, in two components:
#   tools   missiontool and datakit, their manual pages and the data kit's sources in
#           share/missioned/datakit (what `datakit OUT` builds the sample data from);
#   editor  missioned, the desktop entry, the icon in the hicolor theme (the scalable SVG and
#           PNGs made from it at build time), the AppStream metadata, the mission file type and
#           the editor's manual page.
# Each program also has a bash completion script in share/bash-completion/completions, where
# bash-completion loads it by the program's name, in its program's component.
# Each package carries the machine-readable copyright file and the changelog in its doc folder.
include(GNUInstallDirs)

set(MD_PACKAGE_MAINTAINER "missioned developers <missioned@example.org>")
# the licence the copyright file and the AppStream metadata name (an SPDX expression)
set(MD_PACKAGE_LICENSE "LicenseRef-proprietary")
set(MD_TOOLS_PACKAGE missioned-tools)
set(MD_EDITOR_PACKAGE missioned)
set(MD_APPSTREAM_ID org.example.missioned)

find_program(MD_GZIP gzip REQUIRED)

# Compresses a built file as Debian wants it (best, no name or time stamp): OUT is the .gz.
function(md_gzip in out)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${MD_GZIP} -9nc ${in} > ${out}
    DEPENDS ${in}
    COMMENT "Compressing ${out}"
    VERBATIM)
endfunction()

# The manual pages and the doc folders' files, made by the target `package_docs`.
set(_docs)
foreach(_page missioned missiontool datakit)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${_page}.1
                 ${CMAKE_BINARY_DIR}/man/${_page}.1 @ONLY)
  md_gzip(${CMAKE_BINARY_DIR}/man/${_page}.1 ${CMAKE_BINARY_DIR}/man/${_page}.1.gz)
  list(APPEND _docs ${CMAKE_BINARY_DIR}/man/${_page}.1.gz)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/resources/package/copyright
               ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/package/changelog
               ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
md_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
list(APPEND _docs ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(package_docs ALL DEPENDS ${_docs})

install(TARGETS missiontool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
install(FILES ${CMAKE_BINARY_DIR}/man/missiontool.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/missiontool
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT tools)
if(TARGET datakit)
  install(TARGETS datakit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  install(FILES ${CMAKE_BINARY_DIR}/man/datakit.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/datakit
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT tools)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/missioned/datakit COMPONENT tools)
endif()
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${MD_TOOLS_PACKAGE} COMPONENT tools)

set(MD_ICON_SIZES 48 256)
if(TARGET missioned)
  install(TARGETS missioned RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT editor)
  install(FILES ${CMAKE_BINARY_DIR}/man/missioned.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT editor)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/missioned
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT editor)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/missioned.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT editor)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/missioned.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT editor)
  configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/missioned.metainfo.xml
                 ${CMAKE_BINARY_DIR}/packaging/${MD_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${MD_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT editor)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/missioned.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT editor)
  set(_pngs)
  foreach(_size ${MD_ICON_SIZES})
    set(_png ${CMAKE_BINARY_DIR}/icons/${_size}/missioned.png)
    add_custom_command(
      OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${_size}
      COMMAND icon_png ${PROJECT_SOURCE_DIR}/resources/icons/missioned.svg ${_size} ${_png}
      DEPENDS icon_png ${PROJECT_SOURCE_DIR}/resources/icons/missioned.svg
      COMMENT "Making the ${_size} pixel icon"
      VERBATIM)
    list(APPEND _pngs ${_png})
    install(FILES ${_png}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
            COMPONENT editor)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${_pngs})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${MD_EDITOR_PACKAGE} COMPONENT editor)
endif()

# The Debian packages, installed under /usr: missioned-tools (no window library; Qt's core and
# QML libraries for the script engine) and missioned (the editor, which depends on the tools of
# the same version). Their other run-time
# dependencies are found by dpkg-shlibdeps from the programs themselves. The programs are
# stripped; their debug information goes into a -dbgsym package each.
set(CPACK_PACKAGE_NAME missioned)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/dbgsym.cmake)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${MD_TOOLS_PACKAGE})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "command-line tools of the missioned mission editor\n\
missiontool reads, checks, searches, converts and exports the missions of a\n\
squad-based tactical shooter and renders their maps, without a window:\n\
the editor's own code behind a command line, for scripts and batch work.\n\
datakit builds a sample game data folder (string tables, item catalogue,\n\
terrains, models and missions) from the readable sources shipped in\n\
/usr/share/missioned/datakit.")

set(CPACK_DEBIAN_EDITOR_PACKAGE_NAME ${MD_EDITOR_PACKAGE})
set(CPACK_DEBIAN_EDITOR_PACKAGE_SECTION editors)
set(CPACK_COMPONENT_EDITOR_DEPENDS tools)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_EDITOR_DESCRIPTION
    "mission editor for a squad-based tactical shooter\n\
missioned edits the missions of the game on its terrain map: items, people\n\
and vehicles, groups, waypoints, area triggers, events and the briefing,\n\
with undo, a mission check and export of the binary mission the game loads.\n\
The package ships no game data: the editor runs in a game data folder,\n\
or in the sample one that datakit (package missioned-tools) makes.")
include(CPack)
