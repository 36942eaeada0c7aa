# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# zlib and minizip's reader (unzip, ioapi) as static libraries for emscripten,
# from the sources of Debian's zlib and minizip packages: workbooks for the
# pack module. SOURCE is minizip's unpacked source, ZLIB_SOURCE zlib's.
set(zlib_files adler32.c compress.c crc32.c deflate.c infback.c inffast.c inflate.c inftrees.c trees.c
    uncompr.c zutil.c)
list(TRANSFORM zlib_files PREPEND ${ZLIB_SOURCE}/)
add_library(z STATIC ${zlib_files})
target_include_directories(z PUBLIC $<BUILD_INTERFACE:${ZLIB_SOURCE}> $<INSTALL_INTERFACE:include>)
add_library(minizip STATIC ${SOURCE}/unzip.c ${SOURCE}/ioapi.c)
target_include_directories(minizip PUBLIC $<BUILD_INTERFACE:${SOURCE}> $<INSTALL_INTERFACE:include>
                           $<INSTALL_INTERFACE:include/minizip>)
target_link_libraries(minizip PUBLIC z)
install(TARGETS z minizip EXPORT minizip ARCHIVE DESTINATION lib)
install(EXPORT minizip NAMESPACE MINIZIP:: DESTINATION lib/cmake FILE minizip.cmake)
install(FILES ${ZLIB_SOURCE}/zlib.h ${ZLIB_SOURCE}/zconf.h DESTINATION include)
install(FILES ${SOURCE}/unzip.h ${SOURCE}/ioapi.h DESTINATION include/minizip)
