# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# cmake -DSOURCE=<tree> -DBUILD=<native build> -DTO=<folder> -DTOOLS=<name,name...> -DJOBS=<n> -P native_tools.cmake
# Configures the native build when it is not there yet (as the default preset
# does, so that one native tree serves the tests and this build), builds the tools the
# data needs, and copies them, wherever that build puts them, into one folder.
# A tool is copied only when it changed, so the data it makes is remade only then.
string(REPLACE "," ";" TOOLS "${TOOLS}")
if(NOT EXISTS ${BUILD}/CMakeCache.txt)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD}
            -DCMAKE_BUILD_TYPE=RelWithDebInfo
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The native tools could not be configured in ${BUILD}")
  endif()
else()
  # A tree configured before a tool was added knows no target of that name.
  execute_process(COMMAND ${CMAKE_COMMAND} ${BUILD} OUTPUT_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The native tools could not be configured in ${BUILD}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --parallel ${JOBS} --target marvolan-fontgen marvolan-icons marvolan-icu-rules marvolan-qse-open game_data
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The native tools could not be built in ${BUILD}")
endif()
foreach(tool IN LISTS TOOLS)
  foreach(dir tools game)
    if(EXISTS ${BUILD}/${dir}/${tool})
      execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BUILD}/${dir}/${tool} ${TO}/${tool})
      break()
    endif()
  endforeach()
endforeach()
