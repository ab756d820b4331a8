// Where a stream of bytes goes: a file, standard output, a comparison, memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False stops the stream: the sink refused the bytes.
    virtual bool Write(const uint8_t* bytes, size_t count) = 0;
};

// The bytes appended to a string held elsewhere.
class StringSink : public ByteSink {
public:
    explicit StringSink(std::string& into) : into_(into) {}
    bool Write(const uint8_t* bytes, size_t count) override {
        into_.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    }

private:
    std::string& into_;
};
