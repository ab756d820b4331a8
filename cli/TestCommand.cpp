// test: checks an archive without writing anything. This thread reads the
// entries in archive order; the workers inflate them in batches; what each
// came to is reported in archive order.
#include <cstdio>

#include "archive/EntryContent.h"
#include "cli/BatchFeed.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/OpenArchive.h"
#include "cli/Progress.h"
#include "cli/ResultsInOrder.h"
#include "cli/RunReport.h"
#include "cli/StandardOutput.h"
#include "cli/WorkerPool.h"
#include "text/TextHelpers.h"

namespace {

class Discard : public InflateSink {
public:
    bool Write(const uint8_t*, size_t) override { return true; }
};

const char* InflateFailure(ContentOutcome outcome) {
    switch (outcome) {
        case ContentOutcome::NotGzip:
            return "not gzip data";
        case ContentOutcome::Damaged:
            return "gzip data damaged (cut short, corrupt, or failing its checksum)";
        default:
            return "gzip data cannot be checked";
    }
}

// One compressed entry to inflate; its failure, if any, in failure.
struct CheckJob {
    size_t order = 0;
    ContentPlan content;
    SharedStored stored;  // where the content travels whole
    std::string failure;

    // The stored bytes it holds while under way (let go once checked).
    size_t HeldBytes() const {
        return content.HeldWhole() ? static_cast<size_t>(content.range.Length()) : 0;
    }
};

// What a worker checks entries with.
class EntryInflation {
public:
    EntryInflation(const ArchiveFile& file, InflationRooms& rooms)
        : decoder_(file, StopIfInterrupted, &rooms) {}

    void Check(CheckJob& job) {
        Discard sink;
        const ContentPlan& plan = job.content;
        const ContentOutcome outcome = decoder_.Decode(plan, sink, job.stored);
        if (outcome == ContentOutcome::ArchiveEnded)
            job.failure = "the archive ends inside its data";
        else if (outcome != ContentOutcome::Done)
            job.failure = InflateFailure(outcome);
    }

private:
    ContentDecoder decoder_;
};

// Checks the entries: each one's data lies inside the file and, where the
// type is stored compressed, inflates with its checksums.
class CheckRun {
public:
    CheckRun(const TestOptions& options, const ArchiveIndex& index, const ArchiveFile& file,
             RunReport& report, Progress& progress, unsigned workers)
        : options_(options),
          index_(index),
          file_(file),
          report_(report),
          progress_(progress),
          inflations_(std::max(workers, 1u)),
          pool_(workers,
                [this](CheckJob& job, unsigned worker) {
                    StopIfInterrupted();
                    if (!inflations_[worker])
                        inflations_[worker] = std::make_unique<EntryInflation>(file_, rooms_);
                    inflations_[worker]->Check(job);
                    job.stored.LetGo();
                }),
          feed_(pool_, workers, [this](std::vector<CheckJob>& batch) { Absorb(batch); }) {}

    void Run() {
        for (size_t order = 0; order < index_.entries.size(); ++order) {
            StopIfInterrupted();
            Plan(order, index_.entries[order]);
            ReportInOrder();
        }
        feed_.Finish();
    }

    int32_t inflated = 0;

private:
    void Plan(size_t order, const IndexEntry& e) {
        if (!e.stored.InsideFile(index_.fileSize)) {
            results_.Put(order, "its data (offset " + FormatGrouped(e.stored.offset) + ", size " +
                                    FormatGrouped(e.stored.size) +
                                    ") does not lie inside the file");
            return;
        }
        CheckJob job;
        job.order = order;
        job.content = ContentOf(e, true);
        if (!job.content.inflate) {
            results_.Put(order, "");
            return;
        }
        if (job.content.HeldWhole() &&
            reader_.Share(file_, job.content.range, job.stored) == EntryReader::Outcome::Ended) {
            results_.Put(order, "the archive ends inside its data");
            return;
        }
        feed_.Add(std::move(job));
    }

    void Absorb(std::vector<CheckJob>& batch) {
        for (CheckJob& job : batch) {
            if (job.failure.empty()) ++inflated;
            results_.Put(job.order, std::move(job.failure));
        }
        ReportInOrder();
    }

    // The failures, and with -v every entry, in archive order as far as known.
    void ReportInOrder() {
        results_.TellInOrder([this](size_t order, const std::string& failure) {
            const IndexEntry& e = index_.entries[order];
            if (!failure.empty()) report_.Fail(e, failure);
            if (options_.verbose) PrintText("checked " + Printable(e.name) + "\n");
            bytesDone_ += e.stored.Length();
            progress_.Update(static_cast<int64_t>(order + 1), bytesDone_);
        });
    }

    const TestOptions& options_;
    const ArchiveIndex& index_;
    const ArchiveFile& file_;
    RunReport& report_;
    Progress& progress_;
    EntryReader reader_{1 << 20, StopIfInterrupted};
    InflationRooms rooms_;  // before the inflations, which borrow from it
    std::vector<std::unique_ptr<EntryInflation>> inflations_;  // one per worker
    ResultsInOrder<std::string> results_;  // an entry's failure ("" for none), until reported
    int64_t bytesDone_ = 0;
    WorkerPool<CheckJob> pool_;  // last but the feed: its workers stop before the rest goes
    BatchFeed<CheckJob> feed_;
};

void PrintVerdict(const std::string& archive, int32_t entries, int32_t failed, int32_t inflated,
                  bool damaged) {
    std::string verdict = ShownAsTyped(archive) + ": ";
    if (failed == 0 && !damaged)
        verdict += "OK, " + FormatCount(entries, "entry", "entries") + ", " +
                   FormatCount(inflated, "compressed entry inflates with its checksums",
                               "compressed entries inflate with their checksums");
    else
        verdict += "FAILED, " + FormatPlain(failed) + " of " +
                   FormatCount(entries, "entry", "entries") + (failed == 1 ? " fails" : " fail") +
                   (damaged ? ", and the index is damaged" : "");
    PrintText(verdict + "\n");
}

}  // namespace

int TestArchive(const TestOptions& options) {
    const OpenedArchive opened = OpenArchive(options.archive);
    const ArchiveIndex& index = opened.index;
    int64_t totalBytes = 0;
    for (const IndexEntry& e : index.entries) totalBytes += e.stored.Length();

    Progress progress(!options.quiet && ErrorIsTerminal(),
                      static_cast<int64_t>(index.entries.size()), totalBytes);
    RunReport report(progress);
    int32_t inflated = 0;
    {
        CheckRun run(options, index, *opened.file, report, progress, WorkersFor(options.threads));
        run.Run();
        inflated = run.inflated;
    }
    progress.Clear();
    const bool damaged = ReportDamage(options.archive, index);
    if (!options.quiet)
        PrintVerdict(options.archive, static_cast<int32_t>(index.entries.size()), report.Failed(),
                     inflated, damaged);
    return report.ExitCode(damaged);
}
