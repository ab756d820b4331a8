// Bytes to compress in tests: runs of text mixed with noise, so that a gzip
// stream of them has many deflate blocks and inflates to more than one output
// chunk, the same on every run.
#pragma once

#include <cstddef>
#include <string>

namespace fixture {

std::string SampleContent(size_t size);

}  // namespace fixture
