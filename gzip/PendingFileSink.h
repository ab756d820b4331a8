// Inflated (or stored) bytes into a pending file. A write the system refuses
// stops the inflation, and its reason is kept for the report.
#pragma once

#include <optional>
#include <string>

#include "files/IoError.h"
#include "files/PendingFile.h"
#include "gzip/GzipStream.h"

class PendingFileSink : public InflateSink {
public:
    explicit PendingFileSink(PendingFile& file) : file_(file) {}

    bool Write(const uint8_t* bytes, size_t count) override {
        try {
            file_.Write(bytes, count);
        } catch (const IoError& e) {
            failure = e.Reason();
            return false;
        }
        written += static_cast<int64_t>(count);
        return true;
    }

    std::optional<std::string> failure;  // why the system refused a write
    int64_t written = 0;

private:
    PendingFile& file_;
};
