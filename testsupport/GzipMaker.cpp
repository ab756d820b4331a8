#include "testsupport/GzipMaker.h"

#include <zlib.h>

#include <stdexcept>

namespace fixture {

static_assert(static_cast<int>(Compression::kDefault) == Z_DEFAULT_COMPRESSION);
static_assert(static_cast<int>(Compression::kFastest) == Z_BEST_SPEED);
static_assert(static_cast<int>(Compression::kSmallest) == Z_BEST_COMPRESSION);

std::string GzipMember(std::string_view data, Compression level) {
    z_stream stream{};
    // A window of 15 bits, plus 16 for a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, static_cast<int>(level), Z_DEFLATED, 15 + 16, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound leaves room enough for one Z_FINISH call.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    return out;
}

}  // namespace fixture
