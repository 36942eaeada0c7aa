// The few zlib calls of the platform's PNG code, for the browser build, where
// no PNG file is ever written or read: every call reports failure.
#pragma once

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef unsigned long uLongf;

#define Z_OK 0
#define Z_STREAM_ERROR (-2)

uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong compressBound(uLong source_len);
int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int level);
int uncompress(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len);
