# What `cmake --install` puts under a prefix P: the binary in P/bin, the data in
# P/share/nightfort (where the binary looks, ../share/nightfort from its folder), and what
# a desktop needs — the desktop entry, the icons and the AppStream entry.
# The paths are fixed rather than GNUInstallDirs' cache variables: the binary finds its
# data by this layout.
set(NIGHTFORT_APP_ID "com.nightfort.horror.shooter")

install(TARGETS nightfort RUNTIME DESTINATION bin)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION share/nightfort)
install(FILES "${CMAKE_SOURCE_DIR}/desktop/${NIGHTFORT_APP_ID}.desktop" DESTINATION share/applications)
install(FILES "${CMAKE_SOURCE_DIR}/desktop/${NIGHTFORT_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
foreach(size 64 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/desktop/icons/nightfort-${size}.png"
          DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME "${NIGHTFORT_APP_ID}.png")
endforeach()
