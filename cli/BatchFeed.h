// How a run's thread hands its jobs to the workers, the same for every
// command: jobs gather into a batch of at most kBatchEntries jobs or
// kBatchBytes stored bytes (one job a batch when there are no workers, so
// that each is done as it is added); at most kBytesInFlight stored bytes are
// handed over and not yet taken back, so memory stays flat in the size of the
// archive; finished batches are taken back as they come and given to the
// run, in the order they finish. A job tells the stored bytes it holds
// while under way (HeldBytes).
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "cli/WorkerPool.h"

template <typename Job>
class BatchFeed {
public:
    // absorb: what the run does with a finished batch.
    using Absorber = std::function<void(std::vector<Job>&)>;

    BatchFeed(WorkerPool<Job>& pool, unsigned workers, Absorber absorb)
        : pool_(pool),
          inline_(workers == 0),
          batchEntries_(workers == 0 ? 1 : kBatchEntries),
          absorb_(std::move(absorb)) {
        batch_.reserve(batchEntries_);
    }

    // A new job for the run to fill in, then add (AddBegun) or leave
    // (DropBegun) before it begins another. With no workers it is made where
    // it is done, so that a job is not moved on its way; else it joins the
    // batch once added, as a batch handed over before then must not hold it.
    Job& Begin() {
        if (inline_) return batch_.emplace_back();
        begun_ = Job{};
        return begun_;
    }
    void AddBegun() {
        if (inline_)
            RunInline();
        else
            Add(std::move(begun_));
    }
    void DropBegun() {
        if (inline_) batch_.clear();
    }

    // Adds a job; a full batch is handed over, finished ones are taken back,
    // and while too many stored bytes are under way the run waits for them.
    void Add(Job&& job) {
        if (inline_) {
            batch_.push_back(std::move(job));
            RunInline();
            return;
        }
        const size_t bytes = job.HeldBytes();
        batchBytes_ += bytes;
        inFlight_ += bytes;
        batch_.push_back(std::move(job));
        if (batch_.size() >= batchEntries_ || batchBytes_ >= kBatchBytes) HandOver();
        while (pool_.TakeDoneIfAny(done_)) TakeBack(done_);
        while (inFlight_ > kBytesInFlight && pool_.TakeDone(done_)) TakeBack(done_);
    }

    // Hands over the batch being gathered, however small.
    void HandOver() {
        if (batch_.empty()) return;
        pool_.Submit(std::move(batch_));
        batch_.clear();
        batch_.reserve(batchEntries_);
        batchBytes_ = 0;
    }

    // Waits for the next finished batch and gives it to the run; false when
    // none is under way. What is still gathering is not handed over.
    bool TakeOne() {
        if (!pool_.TakeDone(done_)) return false;
        TakeBack(done_);
        return true;
    }

    // Hands over what is left and takes every batch back.
    void Finish() {
        HandOver();
        while (TakeOne()) {
        }
    }

private:
    // No workers: the job in the batch is done here and now, in a batch of
    // one that is used again, so a job costs no batch of its own.
    void RunInline() {
        const struct Emptied {
            std::vector<Job>& batch;
            ~Emptied() { batch.clear(); }
        } emptied{batch_};
        pool_.RunHere(batch_);
        absorb_(batch_);
    }

    void TakeBack(std::vector<Job>& batch) {
        for (const Job& job : batch) inFlight_ -= job.HeldBytes();
        absorb_(batch);
    }

    WorkerPool<Job>& pool_;
    const bool inline_;  // no workers
    const size_t batchEntries_;
    const Absorber absorb_;
    std::vector<Job> batch_;
    std::vector<Job> done_;  // a finished batch being absorbed
    Job begun_;              // with workers: the job begun and not yet added
    size_t batchBytes_ = 0;
    size_t inFlight_ = 0;
};
