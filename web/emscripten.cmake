# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# The browser build: the game and its page only, its data made by native tools.
set(MARVOLAN_SDL OFF CACHE BOOL "" FORCE)
set(MARVOLAN_TESTS OFF CACHE BOOL "" FORCE)
set(MARVOLAN_BENCH OFF CACHE BOOL "" FORCE)
set(MARVOLAN_FUZZ OFF CACHE BOOL "" FORCE)

include(${CMAKE_SOURCE_DIR}/cmake/native_tools.cmake)

# The page is downloaded: smaller code over the last few per cent of speed,
# optimised across the whole program at the link (-flto), and no type
# information, which nothing of ours asks for (-fno-rtti).
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG -flto -fno-rtti" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz -flto" CACHE STRING "" FORCE)

# emscripten's JavaScript optimiser finds Debian's acorn and terser only on
# NODE_PATH: every link gets it, whoever runs the build.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endforeach()

enable_language(C)
# The pack module's libraries, cross-built from Debian's sources once and kept
# outside the tree (scripts/web-libs), and nlohmann-json, which is headers only.
foreach(lib icu libxml2 minizip)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-libs ${lib}
                  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "scripts/web-libs ${lib} could not build ${lib} for the browser")
  endif()
  set(MARVOLAN_WEB_${lib} ${prefix})
endforeach()
include(${MARVOLAN_WEB_icu}/lib/cmake/icu.cmake)
include(${MARVOLAN_WEB_minizip}/lib/cmake/minizip.cmake)
file(GLOB libxml2_export ${MARVOLAN_WEB_libxml2}/lib/cmake/libxml2-*/libxml2-export.cmake)
find_package(Threads REQUIRED)  # libxml2 names it, and it costs nothing unthreaded
include(${libxml2_export})
set(nlohmann_root ${CMAKE_BINARY_DIR}/layers/nlohmann)
file(MAKE_DIRECTORY ${nlohmann_root})
file(CREATE_LINK /usr/include/nlohmann ${nlohmann_root}/nlohmann SYMBOLIC)
add_library(marvolan_web_nlohmann INTERFACE)
target_include_directories(marvolan_web_nlohmann INTERFACE ${nlohmann_root})
