// gzip members made with zlib directly, apart from the inflater under test:
// the compressed entries of test archives, the demo and the benchmarks.
#pragma once

#include <string>
#include <string_view>

namespace fixture {

// zlib's compression levels that the callers pick between: the default for
// test fixtures, the smallest as the game packs its entries (the demo), the
// fastest for the hundreds of megabytes a benchmark packs.
enum class Compression { kDefault = -1, kFastest = 1, kSmallest = 9 };

// One complete gzip member holding data. Throws std::runtime_error if zlib fails.
std::string GzipMember(std::string_view data, Compression level = Compression::kDefault);

}  // namespace fixture
