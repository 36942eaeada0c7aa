# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# The browser build: the game and its page only, its data made by native tools.
set(MARVOLAN_SDL OFF CACHE BOOL "" FORCE)
set(MARVOLAN_TESTS OFF CACHE BOOL "" FORCE)
set(MARVOLAN_BENCH OFF CACHE BOOL "" FORCE)
set(MARVOLAN_FUZZ OFF CACHE BOOL "" FORCE)

include(${CMAKE_SOURCE_DIR}/cmake/native_tools.cmake)

# The page is downloaded: smaller code over the last few per cent of speed.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz" CACHE STRING "" FORCE)
