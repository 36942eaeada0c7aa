# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# The layers of the program, each a static library of the sources it names.
# A layer's headers can be included only by the targets that link it: they
# are reached through a folder of links in the build tree, one for each
# header named here, and the source tree itself is on no include path. So an
# include that goes upward, or of a header nobody named, fails to build.
#
#   marvolan_layer(TARGET PREFIX SOURCES a.cpp ... HEADERS a.h ...)
#
# PREFIX is the folder the headers are included by ("gfx" for "gfx/win.h",
# "platform/sdl" for "platform/sdl/sdl_keys.h"); the files are named relative
# to the calling CMakeLists.txt. Link the layers it uses with
# target_link_libraries: PUBLIC when its headers include theirs.
function(marvolan_layer target prefix)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "SOURCES;HEADERS")
  add_library(${target} STATIC ${layer_SOURCES} ${layer_HEADERS})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${prefix})
  foreach(header IN LISTS layer_HEADERS)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${prefix}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# A folder whose files other targets include whole (the fuzz targets, which
# the tests also run): an interface library that puts it on their path.
function(marvolan_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${root})
endfunction()
