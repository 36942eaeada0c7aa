# cmake -DFROM=<native build> -DTO=<folder> -DTOOLS=<name,name...> -P copy_native_tools.cmake
# Copies the native build's tools, wherever that build puts them, into one
# folder; a tool is copied only when it changed, so the data it makes is
# remade only then.
string(REPLACE "," ";" TOOLS "${TOOLS}")
foreach(tool IN LISTS TOOLS)
  set(found "")
  foreach(dir tools game)
    if(NOT found AND EXISTS ${FROM}/${dir}/${tool})
      set(found ${FROM}/${dir}/${tool})
    endif()
  endforeach()
  if(found)
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${found} ${TO}/${tool})
  endif()
endforeach()
