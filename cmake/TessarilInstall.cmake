# Installing the programs like any desktop program: man pages, the configurator's
# icons, and the bash completion of the command-line programs.

find_program(GZIP_PROGRAM gzip REQUIRED)
find_program(RSVG_CONVERT_PROGRAM rsvg-convert REQUIRED)

# The freedesktop icon sizes, in pixels, drawn from the scalable icon.
set(TESSARIL_ICON_SIZES 16 22 24 32 48 64 128 256)

# Installs the man page `source` (a man source such as "tessaril-cli.1"),
# compressed, into the man section its name ends with.
function(tessaril_install_man_page source)
  get_filename_component(page ${source} NAME)
  string(REGEX MATCH "[0-9]$" section ${page})
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${copy}
    DEPENDS ${source}
    COMMENT "Compressing man page ${page}"
    VERBATIM)
  add_custom_target(man_${page} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

# Installs the scalable icon `svg` as the theme icon `name`, with a picture of
# every freedesktop size drawn from it at build time.
function(tessaril_install_icon svg name)
  set(pictures)
  foreach(size ${TESSARIL_ICON_SIZES})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size})
    add_custom_command(OUTPUT ${folder}/${name}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${RSVG_CONVERT_PROGRAM} -w ${size} -h ${size} -o ${folder}/${name}.png ${svg}
      DEPENDS ${svg}
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND pictures ${folder}/${name}.png)
    install(FILES ${folder}/${name}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(${name}_icons ALL DEPENDS ${pictures})
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${name}.svg)
endfunction()

# Installs the bash completion of the command-line programs for `program`.
function(tessaril_install_completion program)
  install(FILES ${PROJECT_SOURCE_DIR}/apps/common/tessaril-completion.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${program})
endfunction()
