# The browser build: the game and its page only. The data tools run on the
# build machine, so they come from a native build of this same tree, which is
# configured here when it does not exist yet and kept up to date by every build.
set(MARVOLAN_SDL OFF CACHE BOOL "" FORCE)
set(MARVOLAN_TESTS OFF CACHE BOOL "" FORCE)
set(MARVOLAN_BENCH OFF CACHE BOOL "" FORCE)
set(MARVOLAN_FUZZ OFF CACHE BOOL "" FORCE)

set(MARVOLAN_NATIVE_TOOLS ${CMAKE_BINARY_DIR}/native CACHE PATH
    "Native build directory of this tree whose tools make the game's data")
set(MARVOLAN_NATIVE_TOOL_NAMES marvolan-fontgen marvolan-sprites marvolan-tunes marvolan-pack)

if(NOT EXISTS ${MARVOLAN_NATIVE_TOOLS}/CMakeCache.txt)
  message(STATUS "Configuring the native tools in ${MARVOLAN_NATIVE_TOOLS}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CMAKE_TOOLCHAIN_FILE --unset=CC --unset=CXX
            ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${MARVOLAN_NATIVE_TOOLS}
            -DCMAKE_BUILD_TYPE=Release -DMARVOLAN_SDL=OFF -DMARVOLAN_TESTS=OFF -DMARVOLAN_BENCH=OFF
    RESULT_VARIABLE native_result)
  if(NOT native_result EQUAL 0)
    message(FATAL_ERROR "The native tools could not be configured in ${MARVOLAN_NATIVE_TOOLS}")
  endif()
endif()

# The tools are copied out of the native build into one folder, for the data
# folders to run them by their target names.
set(native_tool_dir ${CMAKE_BINARY_DIR}/native-tools)
set(native_tool_files)
foreach(tool IN LISTS MARVOLAN_NATIVE_TOOL_NAMES)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${native_tool_dir}/${tool})
  list(APPEND native_tool_files ${native_tool_dir}/${tool})
endforeach()
string(REPLACE ";" "," tool_list "${MARVOLAN_NATIVE_TOOL_NAMES}")
add_custom_target(native_tools
  COMMAND ${CMAKE_COMMAND} -E env --unset=CMAKE_TOOLCHAIN_FILE --unset=CC --unset=CXX
          ${CMAKE_COMMAND} --build ${MARVOLAN_NATIVE_TOOLS} --target marvolan-fontgen game_data
  COMMAND ${CMAKE_COMMAND} -DFROM=${MARVOLAN_NATIVE_TOOLS} -DTO=${native_tool_dir} -DTOOLS=${tool_list}
          -P ${CMAKE_CURRENT_LIST_DIR}/copy_native_tools.cmake
  BYPRODUCTS ${native_tool_files}
  COMMENT "Building the native data tools"
  VERBATIM)

# The PNG writer of the platform layer is never used in the browser; it links
# against a zlib that only refuses.
add_library(marvolan_no_zlib STATIC ${CMAKE_CURRENT_LIST_DIR}/no_zlib/zlib.cpp)
target_include_directories(marvolan_no_zlib PUBLIC ${CMAKE_CURRENT_LIST_DIR}/no_zlib)
add_library(ZLIB::ZLIB ALIAS marvolan_no_zlib)
