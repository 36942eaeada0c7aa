/*
 * crc32 hands back the value passed in, while compress2 and uncompress set the output length to 0
 * and fail.
 */
#include "zlib.h"

uLong crc32(uLong crc, const Bytef*, uInt) { return crc; }
uLong compressBound(uLong source_len) { return source_len + 64; }
int compress2(Bytef*, uLongf* dest_len, const Bytef*, uLong, int) {
    *dest_len = 0;
    return Z_STREAM_ERROR;
}
int uncompress(Bytef*, uLongf* dest_len, const Bytef*, uLong) {
    *dest_len = 0;
    return Z_STREAM_ERROR;
}
