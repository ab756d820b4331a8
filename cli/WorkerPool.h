// Work done on other threads in batches. The caller hands batches of jobs to
// a few workers and takes finished batches back; batches, not single jobs,
// cross between threads, so that a run of thousands of small entries costs a
// few hundred hand-overs instead of tens of thousands of context switches.
// With no workers the caller runs each batch on its own thread (RunHere).
//
// Nothing thrown by the work leaves a worker's thread: the first exception
// stops every worker after its job and is raised again in the caller's
// thread, from TakeDone; the jobs not begun by then come back undone.
//
// On Linux the workers block Ctrl-C, TERM and HUP: the signal goes to the
// caller's thread, so that a write of standard output it waits in ends with
// the signal (EINTR) instead of waiting on for its reader.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#endif
#include <utility>
#include <vector>

// A batch goes to a worker when it holds this many entries or stored bytes.
constexpr size_t kBatchEntries = 64;
constexpr size_t kBatchBytes = 2u << 20;
// Stored bytes read and not yet done, at most: memory stays flat in the size
// of the archive.
constexpr size_t kBytesInFlight = 8u << 20;

// The workers for a run of the given threads (0: one per core). With one,
// the run's own thread does everything, as it always did; with more, that
// many workers inflate and write while the run's thread decides and reads.
inline unsigned WorkersFor(unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    return threads <= 1 ? 0 : threads;
}

#ifndef _WIN32
// Ctrl-C, TERM and HUP held back in this thread while it lives.
class StopSignalsBlocked {
public:
    StopSignalsBlocked() {
        sigset_t stopping;
        sigemptyset(&stopping);
        sigaddset(&stopping, SIGINT);
        sigaddset(&stopping, SIGTERM);
        sigaddset(&stopping, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &stopping, &before_);
    }
    ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

private:
    sigset_t before_;
};
#endif

template <typename Job>
class WorkerPool {
public:
    // work(job, worker) runs on worker number worker (0 when there are none).
    using Work = std::function<void(Job&, unsigned)>;

    WorkerPool(unsigned workers, Work work) : work_(std::move(work)) {
#ifndef _WIN32
        // A thread starts with the signal mask of the thread that makes it.
        const StopSignalsBlocked blocked;
#endif
        for (unsigned w = 0; w < workers; ++w) threads_.emplace_back([this, w] { Serve(w); });
    }

    // Stops the workers after the job each is doing, and waits for them.
    ~WorkerPool() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Hands a batch to the workers (there are some: else RunHere).
    void Submit(std::vector<Job> batch) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queued_.push_back(std::move(batch));
            ++underway_;
        }
        ready_.notify_one();
    }

    // The next finished batch, in the order they finish; waits for one.
    // False when no batch is under way.
    bool TakeDone(std::vector<Job>& batch) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (underway_ == 0) return false;
        finished_.wait(lock, [this] { return !done_.empty(); });
        batch = std::move(done_.front());
        done_.pop_front();
        --underway_;
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
        return true;
    }

    // Without workers: runs the batch on the calling thread, as a worker
    // would, and raises what a job raised. Nothing is left under way.
    void RunHere(std::vector<Job>& batch) {
        RunBatch(batch, 0);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

    // A finished batch if there is one, without waiting.
    bool TakeDoneIfAny(std::vector<Job>& batch) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (done_.empty()) return false;
        }
        return TakeDone(batch);
    }

    size_t Underway() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return underway_;
    }

private:
    void RunBatch(std::vector<Job>& batch, unsigned worker) {
        try {
            for (Job& job : batch) {
                if (Stopping()) break;
                work_(job, worker);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!error_) error_ = std::current_exception();
            stopping_ = true;
        }
    }

    // Asked before every job: read without the lock the workers share.
    bool Stopping() const {
        return stopping_.load(std::memory_order_relaxed);
    }

    void Serve(unsigned worker) {
        for (;;) {
            std::vector<Job> batch;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return closing_ || !queued_.empty(); });
                if (queued_.empty()) return;
                batch = std::move(queued_.front());
                queued_.pop_front();
            }
            RunBatch(batch, worker);
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                done_.push_back(std::move(batch));
            }
            finished_.notify_one();
        }
    }

    Work work_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;     // a batch is queued, or the pool closes
    std::condition_variable finished_;  // a batch is done
    std::deque<std::vector<Job>> queued_;
    std::deque<std::vector<Job>> done_;
    size_t underway_ = 0;  // batches submitted and not yet taken back
    std::atomic<bool> stopping_{false};
    bool closing_ = false;
    std::exception_ptr error_;
};
