# What `cmake --install` puts where (GNUInstallDirs, under any prefix), and what the Debian
# package holds: the game, its built content, the desktop entry and icons, the AppStream
# metainfo, the manual page and the licence. The game finds its content from its own path
# (../share/paddock/content), so an installed tree can be moved to another prefix whole.
set(PADDOCK_APP_ID net.paddockgame.Paddock)
set(PADDOCK_DIST_DIR "${CMAKE_SOURCE_DIR}/dist")

# The game is nothing without its tracks: building it builds them (scripts/play builds only
# the game's target).
add_dependencies(paddock paddock_tracks)

install(TARGETS paddock RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The content tree as the build made it: the authored files and the generated tracks and meshes.
install(DIRECTORY "${PADDOCK_CONTENT_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/paddock/content")

install(FILES "${PADDOCK_DIST_DIR}/${PADDOCK_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# The icons are drawn by tools/icon/make_icon.py and committed.
foreach(size 16 24 32 48 64 128 256)
  install(FILES "${PADDOCK_DIST_DIR}/icons/hicolor/${size}x${size}/apps/${PADDOCK_APP_ID}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
configure_file("${PADDOCK_DIST_DIR}/${PADDOCK_APP_ID}.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/dist/${PADDOCK_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/${PADDOCK_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PADDOCK_DIST_DIR}/paddock.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/paddock")
