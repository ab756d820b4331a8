// The entries' data read from the archive, and inflated where asked, on a
// second thread while the first one creates and writes the files: inflating
// costs about as much processor time as the file system's work does, and on
// two cores the two overlap. Jobs are done in the order they are queued and
// each one's pieces come in order, so the writer writes and reports exactly
// what it would with one thread; what a job raised (IoError, Interruption)
// is raised again where the writer takes the piece it stopped.
//
// Memory is bounded: a fixed pool of blocks holds the pieces not yet written.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "GzipStream.h"
#include "archive/ArchiveFile.h"
#include "cli/EntryData.h"

struct DataJob {
    int32_t offset = 0;  // the range lies inside the archive (DataInside)
    int32_t size = 0;
    // Inflate the data. When that fails, a second part follows: the stored bytes.
    bool inflate = false;
};

// A piece of a job's data, valid until the next call to the ReadAhead.
struct DataPiece {
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    // The last piece of a part, with the part's outcome.
    bool partEnds = false;
    bool archiveEnded = false;                            // the archive ended inside the data
    InflateResult result = InflateResult::kDecompressed;  // of an inflating part
};

class ReadAhead {
public:
    explicit ReadAhead(ArchiveFile& file, size_t blockCount = 32, size_t blockSize = 128 << 10);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Queues a job; returns its number, counted from 0.
    uint64_t Queue(const DataJob& job);
    // The next piece of job, waiting for it; rethrows what the job raised.
    // The writer goes through the jobs in order: asking for a job gives up
    // the ones before it.
    DataPiece Next(uint64_t job);
    // The writer wants nothing more of job, or of the jobs before it.
    void Done(uint64_t job);

private:
    static constexpr size_t kNoBlock = SIZE_MAX;
    struct Piece {
        uint64_t job = 0;
        size_t block = kNoBlock;
        DataPiece data;
        std::exception_ptr error;
    };
    struct Queued {
        uint64_t number;
        DataJob job;
    };

    void Work();
    void Produce(uint64_t number, const DataJob& job);
    // Hands bytes of the job on through blocks; false once the writer gave the job up.
    bool Emit(uint64_t number, const uint8_t* bytes, size_t count);
    void EndPart(uint64_t number, bool archiveEnded, InflateResult result);
    void Push(Piece piece);               // under no lock
    void Recycle(size_t block);           // under the lock
    void DropPiecesBefore(uint64_t job);  // under the lock

    ArchiveFile& file_;
    const size_t blockSize_;
    std::vector<std::vector<uint8_t>> blocks_;

    std::mutex mutex_;
    std::condition_variable workerWakes_;  // a job queued, a block freed, a job given up, stop
    std::condition_variable writerWakes_;  // a piece pushed
    std::deque<Queued> jobs_;
    std::deque<Piece> pieces_;
    std::vector<size_t> freeBlocks_;
    uint64_t nextNumber_ = 0;
    uint64_t wanted_ = 0;     // the jobs before it are given up
    size_t held_ = kNoBlock;  // the block of the piece the writer has
    bool stop_ = false;

    // The second thread's own.
    EntryReader reader_;
    GzipInflater inflater_;
    size_t filling_ = kNoBlock;
    size_t filled_ = 0;

    std::thread thread_;  // last: it starts once everything above is ready
};
