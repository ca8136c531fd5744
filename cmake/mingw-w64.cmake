# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DROBOT_WINDOW=OFF
# The programs link libgcc, libstdc++ and winpthread statically, so they run on a bare Windows
# with nothing beside them but the system DLLs. ctest runs them under wine when it is installed.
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

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 loader runs the programs for tests (the wine script on PATH would look for
# the 32-bit loader first and print a hint about it).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ROBOT_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CACHE)
  if(ROBOT_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ROBOT_WINE64})
  endif()
endif()

# CLI11 and nlohmann-json are header-only, so the host's packages serve the Windows build as
# well. Their headers and package files are linked into a folder of their own under the build
# folder: pointing the MinGW compiler at /usr/include would mix in the host's C library headers.
if(NOT CMAKE_IN_TRY_COMPILE)
  set(ROBOT_HOST_HEADER_LIBS ${CMAKE_BINARY_DIR}/host-header-libs)
  foreach(piece include/CLI include/nlohmann share/cmake/CLI11 share/cmake/nlohmann_json)
    if(EXISTS /usr/${piece} AND NOT EXISTS ${ROBOT_HOST_HEADER_LIBS}/${piece})
      get_filename_component(parent ${ROBOT_HOST_HEADER_LIBS}/${piece} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK /usr/${piece} ${ROBOT_HOST_HEADER_LIBS}/${piece} SYMBOLIC)
    endif()
  endforeach()
  list(APPEND CMAKE_FIND_ROOT_PATH ${ROBOT_HOST_HEADER_LIBS})
  list(APPEND CMAKE_PREFIX_PATH /)
endif()
