# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# The browser build: the game and its page only. The data tools run on the
# build machine, so they come from a native build of this same tree, which
# every build configures when needed and keeps up to date.
set(MARVOLAN_SDL OFF CACHE BOOL "" FORCE)
set(MARVOLAN_TESTS OFF CACHE BOOL "" FORCE)
set(MARVOLAN_BENCH OFF CACHE BOOL "" FORCE)
set(MARVOLAN_FUZZ OFF CACHE BOOL "" FORCE)

set(MARVOLAN_NATIVE_TOOLS ${CMAKE_BINARY_DIR}/native CACHE PATH
    "Native build directory of this tree whose tools make the game's data")
set(MARVOLAN_NATIVE_TOOL_NAMES marvolan-fontgen marvolan-sprites marvolan-tunes marvolan-pack)

# The data folders run the tools by their target names; a new tool they use
# belongs in this list too.
set(native_tool_dir ${CMAKE_BINARY_DIR}/native-tools)
set(native_tool_files)
foreach(tool IN LISTS MARVOLAN_NATIVE_TOOL_NAMES)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${native_tool_dir}/${tool})
  list(APPEND native_tool_files ${native_tool_dir}/${tool})
endforeach()
string(REPLACE ";" "," tool_list "${MARVOLAN_NATIVE_TOOL_NAMES}")
cmake_host_system_information(RESULT native_jobs QUERY NUMBER_OF_LOGICAL_CORES)
# The native build must not see this one's compilers or make's job server.
add_custom_target(native_tools
  COMMAND ${CMAKE_COMMAND} -E env --unset=CMAKE_TOOLCHAIN_FILE --unset=CC --unset=CXX
          --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
          ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBUILD=${MARVOLAN_NATIVE_TOOLS} -DTO=${native_tool_dir}
          -DTOOLS=${tool_list} -DJOBS=${native_jobs} -P ${CMAKE_CURRENT_LIST_DIR}/native_tools.cmake
  BYPRODUCTS ${native_tool_files}
  COMMENT "Building the native data tools in ${MARVOLAN_NATIVE_TOOLS}"
  VERBATIM)

# The page is downloaded: smaller code over the last few per cent of speed.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz" CACHE STRING "" FORCE)
