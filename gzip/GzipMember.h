// gzip members made anew, for an entry whose file was edited: the member
// keeps the header of the one it replaces (its time, flags, name and the
// rest as they were), and the same content always gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/ByteSink.h"

// The length of the header that begins a gzip member: the fixed 10 bytes,
// then the extra field, name, comment and header checksum its flags announce
// (RFC 1952). Nothing when bytes do not begin with a whole one.
std::optional<size_t> GzipHeaderLength(const uint8_t* bytes, size_t size);

// The header of a member that has no model: no name, no time, no flags.
std::string PlainGzipHeader();

// Deflates content given in pieces into one gzip member behind a header.
class GzipEncoder {
public:
    // header: a whole gzip header (GzipHeaderLength), written as it is; its
    // extra-flags byte picks the compression level it claims.
    GzipEncoder(const std::string& header, ByteSink& out);
    ~GzipEncoder();
    GzipEncoder(const GzipEncoder&) = delete;
    GzipEncoder& operator=(const GzipEncoder&) = delete;

    // False when the sink refused bytes (or the compressor failed).
    bool Push(const uint8_t* bytes, size_t count);
    // Ends the member: the rest of the deflate stream, the CRC-32 and the length.
    bool Finish();

private:
    bool Deflate(const uint8_t* bytes, size_t count, int flush);

    struct Stream;
    std::unique_ptr<Stream> stream_;
    ByteSink& out_;
    uint32_t crc_;
    uint32_t length_ = 0;  // modulo 2^32, as the trailer holds it
    bool ok_ = true;
};
