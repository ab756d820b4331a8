// Where a stream of bytes goes: a file, standard output, a comparison, memory.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False stops the stream: the sink refused the bytes.
    virtual bool Write(const uint8_t* bytes, size_t count) = 0;
};
