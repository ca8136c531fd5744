# The Windows build's folder, as the zip and the installer hold it (what windeployqt would
# gather): ege-robot.exe and robot-solve.exe, Qt's DLLs with the platform and style plugins the
# window loads, the MinGW runtime DLLs that Qt's DLLs use, the fonts the window names with
# their licences and Qt's Russian translations. cpack makes ege-robot-<version>-win64.zip and the per-user installer
# ege-robot-<version>-win64-setup.exe (NSIS).
#   cmake --install build-windows --prefix DIR    the folder
#   (cd build-windows && cpack)                   the zip and the installer

# The fonts: Liberation Mono for "Courier New", DejaVu Sans for "MS Sans Serif", Liberation
# Sans for "Arial" (platform/Fonts.h), regular and bold, from Debian's font packages.
set(robot_fonts
  /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
foreach(f ${robot_fonts} /usr/share/doc/fonts-liberation2/copyright /usr/share/doc/fonts-dejavu-core/copyright)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: install fonts-liberation2 and fonts-dejavu-core (scripts/setup)")
  endif()
endforeach()
set(ROBOT_FONTS_DIR ${CMAKE_BINARY_DIR}/fonts)
file(COPY ${robot_fonts} DESTINATION ${ROBOT_FONTS_DIR})
configure_file(/usr/share/doc/fonts-liberation2/copyright ${ROBOT_FONTS_DIR}/LICENSE-Liberation.txt COPYONLY)
configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${ROBOT_FONTS_DIR}/LICENSE-DejaVu.txt COPYONLY)
install(DIRECTORY ${ROBOT_FONTS_DIR}/ DESTINATION fonts)

# Qt's own texts in Russian (file dialogs, standard buttons), from Debian's
# qt6-translations-l10n: the translations folder beside the program, where the window looks.
set(qm /usr/share/qt6/translations/qtbase_ru.qm)
if(NOT EXISTS ${qm})
  message(FATAL_ERROR "${qm} is missing: install qt6-translations-l10n (scripts/setup)")
endif()
file(COPY ${qm} DESTINATION ${CMAKE_BINARY_DIR}/translations)
install(FILES ${qm} DESTINATION translations)

# robot_ship_beside(<target>): the fonts and translations beside a Qt program of the build tree
# as well, where the program looks for them. One copy per folder, which the folder's programs
# wait for: several programs of one folder copying at once would trip over each other.
function(robot_ship_beside target)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    get_target_property(dir ${target} BINARY_DIR)
  endif()
  string(MD5 key "${dir}")
  set(ship robot_ship_${key})
  if(NOT TARGET ${ship})
    add_custom_target(${ship}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/fonts ${dir}/fonts
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/translations
              ${dir}/translations
      VERBATIM)
  endif()
  add_dependencies(${target} ${ship})
endfunction()

# The program's icon for Explorer, the Start menu and the installer: the SVG rendered at the
# sizes Windows asks for, in one .ico.
find_program(ROBOT_CONVERT convert REQUIRED) # ImageMagick
set(ico ${CMAKE_CURRENT_BINARY_DIR}/ege-robot.ico)
set(ico_pngs)
foreach(px 16 24 32 48 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/ico-${px}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons
    COMMAND ${ROBOT_RSVG_CONVERT} -w ${px} -h ${px} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND ico_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${ico} COMMAND ${ROBOT_CONVERT} ${ico_pngs} ${ico} DEPENDS ${ico_pngs} VERBATIM)
list(APPEND packaging_files ${ico})
set(ROBOT_WINDOW_ICON_ICO ${ico} PARENT_SCOPE)

# Qt's DLLs and plugins, laid out as the window finds them beside its program.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# The MinGW runtime the Qt DLLs and the window use.
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}")
  endif()
  get_filename_component(path ${path} REALPATH)
  install(FILES ${path} DESTINATION .)
endforeach()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/copyright DESTINATION . RENAME LICENSE.txt)

# The zip and the installer. The installer script is our own template (NSIS.template.in);
# cpack fills in the file lists, so the uninstaller removes exactly what was installed.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME ege-robot)
set(CPACK_PACKAGE_VENDOR "${ROBOT_DEVELOPER_NAME}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ege-robot-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_MUI_ICON ${ico})
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows/cpack-per-generator.cmake)
include(CPack)
