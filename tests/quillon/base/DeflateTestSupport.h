#pragma once
// Deflated bytes for the tests of what the engine inflates (tile map layers, particle files,
// images, HTTP replies): windowBits 15 gives a zlib stream, 31 a gzip stream.
#include <zlib.h>

#include <string>

namespace quillon::testing {

inline std::string deflated(const std::string& bytes, int windowBits, int level = 9) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, bytes.size()) + 32, '\0');  // the gzip header beyond the bound
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

}  // namespace quillon::testing
