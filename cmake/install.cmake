# Installation in the usual Linux places (GNUInstallDirs under CMAKE_INSTALL_PREFIX):
#
#   bin/tuskfallow                                   the game
#   lib/tuskfallow/                                  its shared libraries (TF_SHARED_LIBS only)
#   share/tuskfallow/                                the content folder
#   share/applications/<id>.desktop                  the menu entry
#   share/icons/hicolor/<N>x<N>/apps/<id>.png        the icon at 48, 128 and 256 pixels
#   share/metainfo/<id>.metainfo.xml                 the software-centre description
#
# The installed game finds its content relative to its own path (bin/../share/tuskfallow), so the
# tree can be moved as a whole and no build or source path is compiled in.
#
#   tf_install_game(EXE LIBRARY..)   install rules for the game and the shared libraries it needs
#   tf_content_lookup(TARGET)        tells TARGET's sources where content lies relative to bin/,
#                                    and links content/ into the build folder for build-tree runs

include(GNUInstallDirs)
set(TF_APP_ID "com.tuskfallow.game") # the identifier the game reports (Application)

function(tf_install_game exe)
  install(TARGETS ${exe} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TF_SHARED_LIBS)
    install(TARGETS ${ARGN} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tuskfallow)
    file(RELATIVE_PATH rel_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR}/tuskfallow)
    set_target_properties(${exe} PROPERTIES INSTALL_RPATH "$ORIGIN/${rel_lib}")
    foreach(lib ${ARGN})
      set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endforeach()
  endif()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tuskfallow
    PATTERN "README.md" EXCLUDE PATTERN "desktop" EXCLUDE)
  install(FILES ${PROJECT_SOURCE_DIR}/content/desktop/${TF_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/content/desktop/${TF_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 48 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/content/icons/tuskfallow-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TF_APP_ID}.png)
  endforeach()
endfunction()

function(tf_content_lookup target)
  file(RELATIVE_PATH rel /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR}/tuskfallow)
  target_compile_definitions(${target} PRIVATE TF_CONTENT_FROM_BIN="${rel}")
  # build/tuskfallow, build/tests/* and build/bench/* find build/content (see default_content_root).
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)
endfunction()
