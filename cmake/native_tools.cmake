# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# A cross build (the browser's, Windows'): the data tools run on the build
# machine, so they come from a native build of this same tree, which every
# build configures when needed and keeps up to date. Call
# wait_for_native_tools(${CMAKE_SOURCE_DIR}) once every target is defined.
set(MARVOLAN_NATIVE_TOOLS ${CMAKE_BINARY_DIR}/native CACHE PATH
    "Native build directory of this tree whose tools make the game's data")
# marvolan-icu-rules: the transliteration rules of the browser's pack module;
# marvolan-qse-open: the question file as the page carries it.
set(MARVOLAN_NATIVE_TOOL_NAMES marvolan-fontgen marvolan-sprites marvolan-tunes marvolan-pack marvolan-icons
    marvolan-icu-rules marvolan-qse-open)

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
if(native_jobs GREATER 4)
  set(native_jobs 4)
endif()
# The native build must not see this one's compilers or make's job server.
add_custom_target(native_tools
  COMMAND ${CMAKE_COMMAND} -E env --unset=CMAKE_TOOLCHAIN_FILE --unset=CC --unset=CXX
          --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
          ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBUILD=${MARVOLAN_NATIVE_TOOLS} -DTO=${native_tool_dir}
          -DTOOLS=${tool_list} -DJOBS=${native_jobs} -P ${CMAKE_CURRENT_LIST_DIR}/build_native_tools.cmake
  BYPRODUCTS ${native_tool_files}
  COMMENT "Building the native data tools in ${MARVOLAN_NATIVE_TOOLS}"
  VERBATIM)

# Every target waits for the native tools, which make the fonts and the data.
function(wait_for_native_tools dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(NOT target STREQUAL native_tools)
      add_dependencies(${target} native_tools)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    wait_for_native_tools(${subdir})
  endforeach()
endfunction()
