# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# The Windows build, cross-compiled with MinGW-w64 (cmake/mingw-w64.cmake):
# marvolan.exe, marvolan-headless.exe and SDL2.dll in one folder with the
# data, which the native tools make; tested under Wine.
set(MARVOLAN_BENCH OFF CACHE BOOL "" FORCE)
set(MARVOLAN_FUZZ OFF CACHE BOOL "" FORCE)
# Everything lives in the program's folder, as the zip and the installer have it.
set(MARVOLAN_INSTALL_GAMEDIR . CACHE STRING "" FORCE)
set(MARVOLAN_INSTALL_BINDIR . CACHE STRING "" FORCE)

include(${CMAKE_SOURCE_DIR}/cmake/native_tools.cmake)

# SDL2, cross-built from Debian's source package and kept outside the tree.
if(MARVOLAN_SDL AND NOT SDL2_DIR)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/windows-sdl2
                  OUTPUT_VARIABLE sdl2_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "SDL2 for Windows could not be built (scripts/windows-sdl2)")
  endif()
  set(SDL2_DIR ${sdl2_prefix}/lib/cmake/SDL2 CACHE PATH "SDL2 for Windows" FORCE)
endif()
if(SDL2_DIR)
  get_filename_component(sdl2_prefix ${SDL2_DIR}/../../.. ABSOLUTE)
  list(APPEND CMAKE_FIND_ROOT_PATH ${sdl2_prefix})
  set(MARVOLAN_SDL2_DLL ${sdl2_prefix}/bin/SDL2.dll)
endif()

# No MinGW runtime DLLs beside the programs: only SDL2.dll.
add_link_options(-static -static-libgcc -static-libstdc++)
set(ZLIB_USE_STATIC_LIBS ON)
# The Unicode (wide) Windows calls; the program's own strings are UTF-8.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

enable_language(C)
# marvolan-pack.exe's libraries, cross-built from Debian's sources as SDL2 is
# (scripts/windows-libs), and the headers-only nlohmann-json and CLI11.
foreach(lib icu libxml2 minizip yaml-cpp)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/windows-libs ${lib}
                  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "scripts/windows-libs ${lib} could not build ${lib} for Windows")
  endif()
  set(MARVOLAN_WINDOWS_${lib} ${prefix})
  list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
endforeach()
set(MARVOLAN_PACK_ICU_DATA ${MARVOLAN_WINDOWS_icu}/share/icu/icudt72l.dat)
set(headers_root ${CMAKE_BINARY_DIR}/layers/host-headers)
file(MAKE_DIRECTORY ${headers_root})
file(CREATE_LINK /usr/include/nlohmann ${headers_root}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/CLI ${headers_root}/CLI SYMBOLIC)
