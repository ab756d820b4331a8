/*
 * Reads and inflates queued jobs on one worker thread while the writer consumes the results in
 * order. Queue numbers a job, Next hands out its pieces one by one, and Done gives up whatever is
 * left of it. The bytes travel in a fixed set of blocks: a block is free, being filled, waiting in
 * pieces_, or held by the writer, so the worker waits once none is free. wanted_ is the lowest job
 * number still of interest, and work below it is discarded. mutex_ guards the queues, the free
 * list, held_, wanted_ and stop_.
 */
#include "cli/ReadAhead.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// Hands inflated bytes to a function.
template <typename Write>
class SinkOf : public InflateSink {
public:
    explicit SinkOf(Write write) : write_(std::move(write)) {}
    bool Write(const uint8_t* bytes, size_t count) override { return write_(bytes, count); }

private:
    Write write_;
};

}  // namespace

ReadAhead::ReadAhead(ArchiveFile& file, size_t blockCount, size_t blockSize)
    : file_(file), blockSize_(blockSize), blocks_(blockCount) {
    for (size_t i = 0; i < blockCount; ++i) {
        blocks_[i].resize(blockSize);
        freeBlocks_.push_back(i);
    }
    // Started last, because Work uses the blocks and the free list at once.
    thread_ = std::thread([this] { Work(); });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot test its wait condition, miss the change and
        // then sleep through the notification. Jobs still queued are not run.
        stop_ = true;
    }
    workerWakes_.notify_all();
    thread_.join();
}

uint64_t ReadAhead::Queue(const DataJob& job) {
    uint64_t number;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Numbering and queueing under one lock keeps jobs_ in ascending order, which the
        // comparisons with wanted_ rely on.
        number = nextNumber_++;
        jobs_.push_back({number, job});
    }
    workerWakes_.notify_one();
    return number;
}

// Waits for the job's next piece. Its bytes point into a block that stays the writer's only until
// the following Next or Done, which recycles it.
DataPiece ReadAhead::Next(uint64_t job) {
    Piece piece;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (held_ != kNoBlock) Recycle(std::exchange(held_, kNoBlock));
        wanted_ = std::max(wanted_, job);
        for (;;) {
            DropPiecesBefore(job);
            if (!pieces_.empty()) break;
            writerWakes_.wait(lock);
        }
        // Every job the writer asks for ends with a piece saying so, and the
        // writer asks no more of it after that.
        if (pieces_.front().job != job) throw std::logic_error("a piece of another job");
        piece = std::move(pieces_.front());
        pieces_.pop_front();
        held_ = piece.block;
    }
    workerWakes_.notify_one();
    // A failure arrives as a piece of its own, behind the full blocks the job had already
    // delivered.
    if (piece.error) std::rethrow_exception(piece.error);
    if (piece.block != kNoBlock) piece.data.bytes = blocks_[piece.block].data();
    return piece.data;
}

// Done(4) sets wanted_ to 5: waiting pieces of job 4 are dropped here, and the worker discards
// what it still makes of it.
void ReadAhead::Done(uint64_t job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_ != kNoBlock) Recycle(std::exchange(held_, kNoBlock));
        wanted_ = std::max(wanted_, job + 1);
        DropPiecesBefore(job + 1);
    }
    workerWakes_.notify_one();
}

// Once the worker runs, callers must hold mutex_.
void ReadAhead::Recycle(size_t block) {
    if (block != kNoBlock) freeBlocks_.push_back(block);
}

// Looking only at the front is enough, as the single worker pushes pieces in job order. Callers
// hold mutex_.
void ReadAhead::DropPiecesBefore(uint64_t job) {
    while (!pieces_.empty() && pieces_.front().job < job) {
        Recycle(pieces_.front().block);
        pieces_.pop_front();
    }
}

void ReadAhead::Work() {
    for (;;) {
        Queued next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            workerWakes_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            next = jobs_.front();
            jobs_.pop_front();
            if (next.number < wanted_) continue;  // given up before it began
        }
        try {
            Produce(next.number, next.job);
        } catch (...) {
            // The job ends here, as it would have in the writer's own hands.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The partly filled block goes back, so the next job starts without one.
                Recycle(std::exchange(filling_, kNoBlock));
            }
            Piece failed;
            failed.job = next.number;
            failed.data.partEnds = true;
            failed.error = std::current_exception();
            Push(std::move(failed));
        }
    }
}

// One part, then the second one when inflating fails: what a writer on
// one thread would write, with the same outcomes.
void ReadAhead::Produce(uint64_t number, const DataJob& job) {
    // Tells a job given up from a failed inflation, as both stop the read early; without it, an
    // abandoned job would go on to its second part.
    bool givenUp = false;
    auto emit = [&](const uint8_t* bytes, size_t count) {
        givenUp = !Emit(number, bytes, count);
        return !givenUp;
    };
    SinkOf sink(emit);
    bool inflate = job.inflate;
    for (;;) {
        if (inflate) inflater_.Reset();
        const EntryReader::Outcome read =
            reader_.Read(file_, job.offset, job.size, [&](const uint8_t* bytes, size_t count) {
                return inflate ? inflater_.Push(bytes, count, sink) == InflateResult::kInflating
                               : emit(bytes, count);
            });
        if (givenUp) return;
        if (read == EntryReader::Outcome::kEnded) {
            EndPart(number, true, InflateResult::kDecompressed);
            return;
        }
        const InflateResult result = inflate ? inflater_.Finish() : InflateResult::kDecompressed;
        EndPart(number, false, result);
        if (result == InflateResult::kDecompressed) return;
        // The second pass reads again from job.offset and emits the stored bytes as they are. The
        // writer thus sees one part ending with the failed result, then another ending with
        // kDecompressed.
        inflate = false;
    }
}

bool ReadAhead::Emit(uint64_t number, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        // Only the worker touches filling_ and filled_, so they need no lock. Giving up is noticed
        // only here, when a new block is needed, so no block is left in filling_ when this returns
        // false.
        if (filling_ == kNoBlock) {
            std::unique_lock<std::mutex> lock(mutex_);
            workerWakes_.wait(lock,
                              [&] { return stop_ || number < wanted_ || !freeBlocks_.empty(); });
            if (stop_ || number < wanted_) return false;
            filling_ = freeBlocks_.back();
            freeBlocks_.pop_back();
            filled_ = 0;
        }
        // With blocks of 100 bytes and 70 filled, 50 more bytes go in as 30, which completes the
        // block, and 20 in the next one.
        const size_t n = std::min(count, blockSize_ - filled_);
        std::memcpy(blocks_[filling_].data() + filled_, bytes, n);
        filled_ += n;
        bytes += n;
        count -= n;
        if (filled_ == blockSize_) {
            Piece full;
            full.job = number;
            full.block = std::exchange(filling_, kNoBlock);
            full.data.count = filled_;
            Push(std::move(full));
        }
    }
    return true;
}

// Sends the end mark even with no bytes left over: with blocks of 100, a part of 250 bytes gives
// pieces of 100, 100 and 50, and one of 200 gives 100, 100 and an empty piece without a block.
void ReadAhead::EndPart(uint64_t number, bool archiveEnded, InflateResult result) {
    Piece last;
    last.job = number;
    last.block = std::exchange(filling_, kNoBlock);
    last.data.count = last.block == kNoBlock ? 0 : filled_;
    last.data.partEnds = true;
    last.data.archiveEnded = archiveEnded;
    last.data.result = result;
    Push(std::move(last));
}

void ReadAhead::Push(Piece piece) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The job may have been given up while its block was being filled, so this is tested again
        // under the lock.
        if (piece.job < wanted_) {
            Recycle(piece.block);
            return;
        }
        pieces_.push_back(std::move(piece));
    }
    writerWakes_.notify_one();
}
