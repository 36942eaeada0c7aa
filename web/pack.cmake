# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# The pack module: the pack tool's readers, checks and layout for the page,
# as pack.js and pack.wasm, with ICU's data cut to the transliteration and
# normalization the tool's text handling uses.
set(icu_data_dir ${CMAKE_CURRENT_BINARY_DIR}/icu-data)
set(icu_dat ${MARVOLAN_WEB_icu}/share/icu/icudt72l.dat)
include(${CMAKE_SOURCE_DIR}/cmake/icu_data.cmake)
marvolan_icu_data(${icu_dat} ${icu_data_dir})

add_executable(marvolan-pack-web ${CMAKE_CURRENT_SOURCE_DIR}/pack_module.cpp
               ${CMAKE_SOURCE_DIR}/platform/headless/headless.cpp ${CMAKE_CURRENT_SOURCE_DIR}/raw_frames.cpp
               ${icu_data_dir}/icudt72_dat.c)
target_include_directories(marvolan-pack-web PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(marvolan-pack-web PRIVATE marvolan_pack marvolan_game ICU::icuuc)
set_target_properties(marvolan-pack-web PROPERTIES OUTPUT_NAME pack RUNTIME_OUTPUT_DIRECTORY ${MARVOLAN_WEB_DIR})
target_link_options(marvolan-pack-web PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=marvolan_pack -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=FS,ccall -sMALLOC=emmalloc)
