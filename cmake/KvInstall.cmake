# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install puts the program under the prefix (/usr/local by default):
#   lib/kalvora/kalvora      the program, with its data folders beside it
#   lib/kalvora/en, de       help projects, licence page; German catalogues
#   lib/kalvora/examples     the example documents
#   bin/kalvora              link to the program
#   share/applications/kalvora.desktop, share/mime/packages/kalvora.xml,
#   share/icons/hicolor/...  desktop entry, MIME package and icons
# The start-up step finds the data folders beside the program's real path,
# so the program is installed with them and bin/ holds a link only. After an
# install into the live prefix (no DESTDIR) the desktop's caches of the prefix
# are rebuilt, so that documents open with the program by their MIME type.
include(GNUInstallDirs)

set(KV_INSTALL_PROGRAM_DIR lib/kalvora)

# Icons: the program's and the document's, drawn as SVG and rendered at the
# sizes of the hicolor theme, installed beside the scalable drawing.
set(KV_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_dir ${CMAKE_BINARY_DIR}/desktop/icons)
set(icon_files)
foreach(pair "app_icon_kv;apps;kalvora" "doc_icon_kv;mimetypes;application-x-kalvora")
  list(GET pair 0 source)
  list(GET pair 1 context)
  list(GET pair 2 name)
  set(svg ${CMAKE_SOURCE_DIR}/resources/svg/${source}.svg)
  foreach(size ${KV_ICON_SIZES})
    set(png ${icon_dir}/${size}x${size}/${name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
      DEPENDS ${svg}
      VERBATIM)
    list(APPEND icon_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${context})
  endforeach()
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context} RENAME ${name}.svg)
endforeach()
add_custom_target(kv_desktop_icons ALL DEPENDS ${icon_files})

install(TARGETS kalvora RUNTIME DESTINATION ${KV_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${KV_HELP_DIR} ${KV_GERMAN_DIR} DESTINATION ${KV_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${KV_INSTALL_PROGRAM_DIR}/examples FILES_MATCHING PATTERN "*.rud")
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/kalvora.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The link and the desktop entry name the prefix chosen at install time
# (cmake --install --prefix P). The Exec line names the link by its absolute
# path (a prefix need not be on PATH), quoted by the desktop entry rules; a
# prefix those rules cannot carry plainly is refused.
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(link \"\${prefix}/${CMAKE_INSTALL_BINDIR}/kalvora\")
  if(link MATCHES \"[\\\"`$\\\\\\\\]\" OR link MATCHES \"[\\n\\r\\t]\")
    message(FATAL_ERROR \"The install prefix holds a character a desktop entry cannot name plainly: \${prefix}\")
  endif()
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${prefix}/${CMAKE_INSTALL_BINDIR}\")
  file(REMOVE \"\$ENV{DESTDIR}\${link}\")
  file(CREATE_LINK ../${KV_INSTALL_PROGRAM_DIR}/kalvora \"\$ENV{DESTDIR}\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${link} -> ../${KV_INSTALL_PROGRAM_DIR}/kalvora\")
  file(READ \"${CMAKE_SOURCE_DIR}/resources/desktop/kalvora.desktop.in\" entry)
  string(REPLACE \"@KV_DESKTOP_EXEC@\" \"\\\"\${link}\\\"\" entry \"\${entry}\")
  set(entry_file \"\$ENV{DESTDIR}\${prefix}/${CMAKE_INSTALL_DATADIR}/applications/kalvora.desktop\")
  file(WRITE \"\${entry_file}\" \"\${entry}\")
  message(STATUS \"Installing: \${entry_file}\")
")

# The caches of the prefix, as a package's triggers would rebuild them; each
# tool is started with its arguments (no shell) and skipped when missing.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    set(share \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
    find_program(kv_update_mime update-mime-database)
    find_program(kv_update_desktop update-desktop-database)
    find_program(kv_update_icons gtk-update-icon-cache)
    if(kv_update_mime)
      execute_process(COMMAND \${kv_update_mime} \"\${share}/mime\")
    endif()
    if(kv_update_desktop)
      execute_process(COMMAND \${kv_update_desktop} \"\${share}/applications\")
    endif()
    if(kv_update_icons)
      execute_process(COMMAND \${kv_update_icons} -q -t \"\${share}/icons/hicolor\" OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
")
