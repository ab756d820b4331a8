// Bytes to compress in tests: runs of text mixed with noise, so that a gzip
// stream of them has many deflate blocks and inflates to more than one output
// chunk, the same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fixture {

std::string SampleContent(size_t size);

// Bytes that do not compress, different for each seed.
std::string Noise(size_t size, uint32_t seed);

}  // namespace fixture
