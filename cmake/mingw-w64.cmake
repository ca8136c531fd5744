# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The window and its Qt come from the Qt that scripts/setup-windows-qt builds into its cache
# (found by itself; ROBOT_QT_PREFIX names another); without it, -DROBOT_WINDOW=OFF builds the
# engine and robot-solve alone. robot-solve and the tests without Qt link libgcc, libstdc++ and
# winpthread statically and run on a bare Windows; the Qt programs use the runtime DLLs that
# Qt's own DLLs use. ctest runs the programs under wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ROBOT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ROBOT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROBOT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ROBOT_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree only; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ROBOT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The Qt cross-built for this toolchain: its libraries and CMake files are found through the
# find root; its build tools (moc, rcc, uic) are the host's Qt of the same version.
if(NOT DEFINED ROBOT_QT_PREFIX)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/setup-windows-qt --prefix
                  OUTPUT_VARIABLE robot_qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE robot_qt_rc ERROR_QUIET)
  if(robot_qt_rc EQUAL 0 AND EXISTS ${robot_qt_prefix}/.complete)
    set(ROBOT_QT_PREFIX ${robot_qt_prefix})
  endif()
endif()
if(ROBOT_QT_PREFIX)
  set(ROBOT_QT_PREFIX ${ROBOT_QT_PREFIX} CACHE PATH "Qt built for Windows (scripts/setup-windows-qt)")
  list(APPEND CMAKE_FIND_ROOT_PATH ${ROBOT_QT_PREFIX})
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()

# The picture decoders (libpng, libjpeg-turbo, libwebp), static, from the cache that
# scripts/setup-windows-libs builds (ROBOT_WINDOWS_LIBS names another); zlib is Debian's
# libz-mingw-w64-dev, linked statically as well.
if(NOT DEFINED ROBOT_WINDOWS_LIBS)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/setup-windows-libs --prefix
                  OUTPUT_VARIABLE robot_libs_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE robot_libs_rc ERROR_QUIET)
  if(robot_libs_rc EQUAL 0 AND EXISTS ${robot_libs_prefix}/.complete)
    set(ROBOT_WINDOWS_LIBS ${robot_libs_prefix})
  endif()
endif()
if(ROBOT_WINDOWS_LIBS)
  set(ROBOT_WINDOWS_LIBS ${ROBOT_WINDOWS_LIBS} CACHE PATH
      "Picture decoders built for Windows (scripts/setup-windows-libs)")
  list(APPEND CMAKE_FIND_ROOT_PATH ${ROBOT_WINDOWS_LIBS})
endif()
set(ZLIB_USE_STATIC_LIBS ON)

# Debian's wine64 loader runs the programs for tests (the wine script on PATH would look for
# the 32-bit loader first and print a hint about it).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ROBOT_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CACHE)
  if(ROBOT_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ROBOT_WINE64})
  endif()
endif()

# nlohmann-json is header-only, so the host's package serves the Windows build as well. Its headers and package files are linked into a folder of their own under the build
# folder: pointing the MinGW compiler at /usr/include would mix in the host's C library headers.
if(NOT CMAKE_IN_TRY_COMPILE)
  set(ROBOT_HOST_HEADER_LIBS ${CMAKE_BINARY_DIR}/host-header-libs)
  foreach(piece include/nlohmann share/cmake/nlohmann_json)
    if(EXISTS /usr/${piece} AND NOT EXISTS ${ROBOT_HOST_HEADER_LIBS}/${piece})
      get_filename_component(parent ${ROBOT_HOST_HEADER_LIBS}/${piece} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK /usr/${piece} ${ROBOT_HOST_HEADER_LIBS}/${piece} SYMBOLIC)
    endif()
  endforeach()
  list(APPEND CMAKE_FIND_ROOT_PATH ${ROBOT_HOST_HEADER_LIBS})
  list(APPEND CMAKE_PREFIX_PATH /)
endif()
