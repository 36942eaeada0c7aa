// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A ZIP archive read with minizip from the bytes in memory, its parts read
// whole within what all of them together may be unpacked (largest_file).
#pragma once
#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "pack/readers/limits.h"

namespace zip_memory {

// Presents bytes in memory to minizip as if they were a file on disk, and reads named members out
// of them. The archive hands minizip a table of callbacks with a pointer to its own memory_file;
// the read, tell and seek callbacks get that pointer back as their stream and share its position.
// The bytes are only viewed, so they must outlive the archive. A caller checks open() first, then
// reads members one at a time, each against what the earlier ones left of one common limit.
struct memory_file {
    std::string_view bytes;
    std::size_t at = 0;
};

inline voidpf ZCALLBACK open_memory(voidpf opaque, const char*, int) { return opaque; }

inline uLong ZCALLBACK read_memory(voidpf, voidpf stream, void* buf, uLong size) {
    auto* m = static_cast<memory_file*>(stream);
    // Seeking keeps the position within the bytes, so the subtraction cannot wrap. Near the end
    // fewer bytes than asked are given, and 0 at the end.
    std::size_t n = std::min<std::size_t>(size, m->bytes.size() - m->at);
    std::memcpy(buf, m->bytes.data() + m->at, n);
    m->at += n;
    return static_cast<uLong>(n);
}

inline uLong ZCALLBACK write_memory(voidpf, voidpf, const void*, uLong) { return 0; }

inline long ZCALLBACK tell_memory(voidpf, voidpf stream) { return static_cast<long>(static_cast<memory_file*>(stream)->at); }

inline long ZCALLBACK seek_memory(voidpf, voidpf stream, uLong offset, int origin) {
    auto* m = static_cast<memory_file*>(stream);
    std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->at : m->bytes.size();
    if (base + offset > m->bytes.size()) return -1;
    m->at = base + offset;
    return 0;
}

inline int ZCALLBACK close_memory(voidpf, voidpf) { return 0; }
inline int ZCALLBACK error_memory(voidpf, voidpf) { return 0; }

}  // namespace zip_memory

class archive {
public:
    explicit archive(std::string_view bytes) : file{bytes, 0} {
        zlib_filefunc_def f{};
        f.zopen_file = zip_memory::open_memory;
        f.zread_file = zip_memory::read_memory;
        f.zwrite_file = zip_memory::write_memory;
        f.ztell_file = zip_memory::tell_memory;
        f.zseek_file = zip_memory::seek_memory;
        f.zclose_file = zip_memory::close_memory;
        f.zerror_file = zip_memory::error_memory;
        f.opaque = &file;
        zip = unzOpen2("workbook", &f);
    }
    ~archive() {
        if (zip) unzClose(zip);
    }
    // minizip is given the address of this object's own file member, so a copy would go on reading
    // through the first object.
    archive(const archive&) = delete;
    archive& operator=(const archive&) = delete;

    bool open() const { return zip != nullptr; }

    enum result { read_whole, missing, too_large_part };

    // A member's bytes, within what all of them together may be unpacked.
    result read(const std::string& name, std::string& out) {
        out.clear();
        if (unzLocateFile(zip, name.c_str(), 0) != UNZ_OK) return missing;
        unz_file_info info{};
        unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        claimed = info.uncompressed_size;
        if (unzOpenCurrentFile(zip) != UNZ_OK) return missing;
        // Only parts that fitted are added to unpacked, so it stays at or below largest_file and
        // this cannot wrap.
        const std::size_t room = largest_file - unpacked;
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0) {
            if (out.size() + static_cast<std::size_t>(n) > room) {
                unzCloseCurrentFile(zip);
                // A header may claim less than the part holds: with 1000 claimed and 65536 bytes
                // come out, claimed becomes 65536.
                claimed = std::max<std::size_t>(claimed, out.size() + static_cast<std::size_t>(n));
                out.clear();
                out.shrink_to_fit();
                return too_large_part;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
        // The loop ends with 0 at the part's end and below 0 on an error, and closing tells of a
        // checksum that does not match. Either counts as missing; out is of use only after
        // read_whole.
        bool ok = unzCloseCurrentFile(zip) == UNZ_OK && n == 0;
        if (!ok) return missing;
        unpacked += out.size();
        return read_whole;
    }

    std::size_t unpacked = 0;  // by the parts read so far
    std::size_t claimed = 0;   // by the last part's header

private:
    zip_memory::memory_file file;
    unzFile zip = nullptr;
};

