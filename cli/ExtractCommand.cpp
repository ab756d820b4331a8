// extract: the targets of the window's extraction run with the matching
// check boxes, gzip entries inflated in-process, each output a pending file
// named only once complete.
//
// The decisions are taken on this thread in archive order, exactly as one
// thread would take them: each entry's target, the existence rule (a file
// already there skips the entry), --overwrite. Reading the stored bytes
// happens here too, in large sequential chunks. Inflating and writing the
// files happens on the workers, in batches. Where a decision depends on a
// file that an entry under way may still write (two entries with one target),
// it waits for that entry first, so the tree is the one a single thread makes.
// What each entry came to is reported in archive order.
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "archive/EntryReader.h"
#include "cli/BatchFeed.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/EntryFilter.h"
#include "cli/EntryWriter.h"
#include "cli/ExtractJob.h"
#include "cli/Interrupt.h"
#include "cli/NameText.h"
#include "cli/OpenArchive.h"
#include "cli/OutputFolder.h"
#include "cli/Progress.h"
#include "cli/ResultsInOrder.h"
#include "cli/RunReport.h"
#include "cli/StandardOutput.h"
#include "cli/TargetPlan.h"
#include "cli/WorkerPool.h"
#include "files/IoError.h"
#include "files/OsFile.h"
#include "text/TextHelpers.h"

namespace {

// The path keys of the files the archive's entries are written to, under
// any naming options (an earlier run may have taken others), worked out the
// first time they are asked for: a file of the pending files' name pattern
// that an entry is named to is that entry's, never a leftover. Only a
// leftover of an ended run asks, so most runs never work them out.
class EntryFileKeys {
public:
    EntryFileKeys(const ArchiveIndex& index, const OutputFolder& out) : index_(index), out_(out) {}

    bool Holds(const std::string& key) {
        if (!known_) {
            known_ = true;
            for (unsigned bits = 0; bits < 8; ++bits) {
                const NamingOptions naming{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
                for (const IndexEntry& e : index_.entries) {
                    const TargetPlan plan = PlanTarget(e.name, naming, out_);
                    keys_.insert(out_.PathKey(plan.path));
                    if (plan.plain) keys_.insert(out_.PathKey(*plan.plain));
                }
            }
        }
        return keys_.count(key) != 0;
    }

private:
    const ArchiveIndex& index_;
    const OutputFolder& out_;
    bool known_ = false;
    std::unordered_set<std::string> keys_;
};

class ExtractionRun {
public:
    ExtractionRun(const ExtractOptions& options, const ArchiveFile& archive, OutputFolder& out,
                  RunReport& report, Progress& progress, unsigned workers)
        : options_(options),
          naming_(options.naming.Naming()),
          archive_(archive),
          out_(out),
          report_(report),
          progress_(progress),
          concurrent_(workers > 0),
          writers_(std::max(workers, 1u)),
          pool_(workers,
                [this](ExtractJob& job, unsigned worker) {
                    StopIfInterrupted();
                    Writer(worker).Write(job);
                    job.stored.LetGo();  // the chunk it shares goes back to the reader
                }),
          feed_(pool_, workers, [this](std::vector<ExtractJob>& batch) { Absorb(batch); }) {}

    void Run(const std::vector<const IndexEntry*>& chosen);

    int32_t written = 0, skipped = 0;
    int64_t bytesWritten = 0;

private:
    EntryWriter& Writer(unsigned worker) {
        if (!writers_[worker])
            writers_[worker] = std::make_unique<EntryWriter>(archive_, out_, options_.overwrite,
                                                             options_.verbose, &rooms_);
        return *writers_[worker];
    }

    // The entry's plan, made in the job that is to carry it; or false with
    // its result recorded: an unsafe name or data outside the archive
    // (failed), or a file already there (skipped).
    bool Plan(size_t order, const IndexEntry& entry, EntryPlan& plan);
    // What the run keeps of a target's folder (the naming rules' folder
    // path): its key, the keys of the folders on its way, each as a file's
    // (a file of such a name under way decides whether the folder can be
    // made), and whether the run made it. Entries share a few folders.
    struct FolderFacts {
        std::string key;
        std::vector<size_t> keys;  // hashed
        bool made = false;
    };
    FolderFacts& FactsOf(const std::string& folder);
    // The hashed key of a path below a target's folder: the folder's key
    // and the rest's, as the folder's parts end in neither dots nor spaces.
    size_t KeyHashBelow(const FolderFacts& folder, const std::string& folderPath,
                        std::string_view path);
    std::string keyBuffer_;  // where KeyHashBelow makes its keys
    // The folders a job's path passes through that its own decision did not
    // make (a name holding "\\"): whether they are there when it writes
    // depends on later decisions that make folders.
    std::vector<size_t> LooseFoldersOf(const RelativeTarget& target) const;
    void WaitFor(const std::vector<size_t>& keys);
    std::vector<size_t> waitKeys_;  // the keys an entry's decision waits for
    // Adds the begun job, its stored bytes read where it holds them.
    void Queue(ExtractJob& job);
    // The spot a planned job is to write: the plain name's where it inflates.
    static const OutputFolder::Spot& ExpectedSpot(const EntryPlan& plan) {
        return plan.content.inflate ? plan.plainSpot : plan.spot;
    }
    // Puts the tree right where a job wrote elsewhere than its plan
    // expected, or nothing, or removed its target.
    void AbsorbOutcome(const EntryPlan& plan, const EntryResult& result);
    // A finished batch: its results recorded, its names no longer pending.
    void Absorb(std::vector<ExtractJob>& batch);
    void Record(size_t order, EntryResult result) {
        results_.Put(order, std::move(result),
                     [this](size_t told, const EntryResult& r) { Tell(told, r); });
    }
    // Records a result that ends the run: nothing after it is started.
    void EndRunAt(size_t order, EntryResult result);
    // Reports the results in archive order, as far as they are there.
    void ReportInOrder();
    // Reports one result, every one before it reported.
    void Tell(size_t order, const EntryResult& r);

    const ExtractOptions& options_;
    const NamingOptions naming_;
    const ArchiveFile& archive_;
    OutputFolder& out_;
    RunReport& report_;
    Progress& progress_;
    // With no workers every job is done before the next decision: no
    // decision waits, and the run keeps no keys to wait by.
    const bool concurrent_;
    EntryReader reader_{1 << 20, StopIfInterrupted};
    InflationRooms rooms_;                               // before the writers, which borrow from it
    std::vector<std::unique_ptr<EntryWriter>> writers_;  // one per worker, made on first use
    // Names and folders by the hashes of their keys: two keys of one hash
    // only make a decision wait that need not.
    // A name's key, and the job that may write it.
    std::unordered_map<size_t, size_t> pending_;
    // A folder's key, and how many jobs under way pass through it.
    std::unordered_map<size_t, int> loose_;
    std::unordered_map<std::string, FolderFacts> folderFacts_;
    ResultsInOrder<EntryResult> results_;
    std::vector<const IndexEntry*> chosen_;
    int64_t bytesDone_ = 0;
    std::optional<size_t> endedAt_;  // the entry whose output could not be written
    WorkerPool<ExtractJob> pool_;    // last but the feed: its workers stop before the rest goes
    BatchFeed<ExtractJob> feed_;
};

ExtractionRun::FolderFacts& ExtractionRun::FactsOf(const std::string& folder) {
    const auto known = folderFacts_.find(folder);
    if (known != folderFacts_.end()) return known->second;
    FolderFacts facts;
    facts.key = out_.PathKey(folder);
    for (size_t end = facts.key.find('/'); end != std::string::npos;
         end = facts.key.find('/', end + 1))
        facts.keys.push_back(
            std::hash<std::string_view>{}(std::string_view(facts.key).substr(0, end + 1)));
    return folderFacts_.emplace(folder, std::move(facts)).first->second;
}

size_t ExtractionRun::KeyHashBelow(const FolderFacts& folder, const std::string& folderPath,
                                   std::string_view path) {
    std::string& key = keyBuffer_;
    key.clear();
    if (path.size() <= folderPath.size() || path.compare(0, folderPath.size(), folderPath) != 0) {
        out_.AppendPathKey(path, key);
    } else {
        key = folder.key;
        out_.AppendPathKey(path.substr(folderPath.size()), key);
    }
    return std::hash<std::string>{}(key);
}

std::vector<size_t> ExtractionRun::LooseFoldersOf(const RelativeTarget& target) const {
    std::vector<size_t> keys;
    const std::string path = target.Path();
    for (size_t end = path.find_first_of("\\/", target.folder.size()); end != std::string::npos;
         end = path.find_first_of("\\/", end + 1))
        if (end > 0) keys.push_back(std::hash<std::string>{}(out_.PathKey(path.substr(0, end))));
    return keys;
}

void ExtractionRun::WaitFor(const std::vector<size_t>& keys) {
    auto held = [&] {
        for (const size_t key : keys) {
            if (pending_.count(key) != 0) return true;
            if (loose_.empty()) continue;
            const auto loose = loose_.find(key);
            if (loose != loose_.end() && loose->second > 0) return true;
        }
        return false;
    };
    if (!held()) return;
    feed_.HandOver();  // the entry waited for may still be in the batch being filled
    while (held() && feed_.TakeOne()) {
    }
}

bool ExtractionRun::Plan(size_t order, const IndexEntry& entry, EntryPlan& plan) {
    TargetPlan target = PlanTarget(entry.name, naming_, out_);
    if (target.verdict != TargetVerdict::Writable) {
        Record(order, EntryResult::Of(EntryResult::Kind::Failed,
                                      "not written: " + NotWrittenReason(target.verdict)));
        return false;
    }
    plan.target = std::move(target.target);
    plan.content = ContentOf(entry, target.plain.has_value());
    plan.plain = std::move(target.plain);
    const RelativeTarget& t = plan.target;
    // The target's path is kept in its spot from here on, and located there.
    plan.spot.path = std::move(target.path);
    const std::string& path = plan.spot.path;
    const ExistenceViews names = ExistenceViewsOf(path, true);  // PlanTarget found it safe
    // For a ".gz" target the shorter name is the plain one.
    const bool shortenedIsPlain = plan.plain && names.shortened == *plan.plain;
    FolderFacts& folder = FactsOf(t.folder);
    if (concurrent_) {
        plan.keys.reserve(2);
        plan.keys.push_back(KeyHashBelow(folder, t.folder, path));
        if (plan.plain) plan.keys.push_back(KeyHashBelow(folder, t.folder, *plan.plain));
        if (t.name.find_first_of("\\/") != std::string::npos) plan.looseFolders = LooseFoldersOf(t);
        std::vector<size_t>& keys = waitKeys_;
        keys = plan.keys;
        if (!names.shortened.empty() && !shortenedIsPlain)
            keys.push_back(KeyHashBelow(folder, t.folder, names.shortened));
        if (t.folderLayout) keys.insert(keys.end(), folder.keys.begin(), folder.keys.end());
        WaitFor(keys);
    }
    if (t.folderLayout && !folder.made) {
        try {
            out_.MakeFolders(t.folder);
            folder.made = true;
        } catch (const IoError& e) {
            // Where no folder can be made (no permission, a read-only or
            // full disk), no later entry fares better: said once, and the
            // run ends. A file in the way or a name the system refuses
            // concerns this entry alone, and shows when its file is created.
            if (IsRefusedPlaceCode(e.Code())) {
                EndRunAt(order, EntryResult::EndingRun("cannot create the folder " + e.Path(),
                                                       e.Reason()));
                return false;
            }
        }
    }
    // The target and the plain name are located where the existence rule
    // asks about them, or after.
    bool located = false, plainLocated = false;
    const auto isFile = [&](std::string_view asked) {
        if (asked.size() == path.size()) {  // the target's own name
            out_.Locate(plan.spot);
            located = true;
            return plan.spot.isFile;
        }
        if (!shortenedIsPlain) return out_.IsFile(asked);
        plan.plainSpot.path = *plan.plain;
        out_.Locate(plan.plainSpot);
        plainLocated = true;
        return plan.plainSpot.isFile;
    };
    if (SkipsAsExisting(names, options_.overwrite, isFile)) {
        Record(order, EntryResult::Of(EntryResult::Kind::Skipped));
        return false;
    }
    const DataRange& range = plan.content.range;
    if (!range.InsideFile(archive_.Size())) {
        Record(order,
               EntryResult::Of(EntryResult::Kind::Failed,
                               "not written: its data (offset " + FormatGrouped(range.offset) +
                                   ", size " + FormatGrouped(range.size) +
                                   ") runs past the end of the archive"));
        return false;
    }
    if (!located) out_.Locate(plan.spot);
    if (plan.plain && !plainLocated) {
        plan.plainSpot.path = *plan.plain;
        out_.Locate(plan.plainSpot);
    }
    // The tree takes the file the job is to write now, while its folder's
    // table is in the caches (after the system wrote the file, little of it
    // is); AbsorbOutcome puts right what the job did otherwise. Until then
    // no decision reads that name: a later one that asks about it waits
    // for the job (or comes after it, with no workers).
    const OutputFolder::Spot& expected = ExpectedSpot(plan);
    if (!expected.isFolder) out_.Wrote(expected);
    return true;
}

void ExtractionRun::AbsorbOutcome(const EntryPlan& plan, const EntryResult& result) {
    const OutputFolder::Spot& expected = ExpectedSpot(plan);
    const OutputFolder::Spot* wrote =
        !result.wrote ? nullptr : result.wrotePlain ? &plan.plainSpot : &plan.spot;
    if (wrote != &expected) {
        // Nothing stood at the expected name before: nothing does now.
        if (!expected.isFile && !expected.isFolder) out_.Removed(expected);
        if (wrote) out_.Wrote(*wrote);
    }
    if (result.removedTarget) out_.Removed(plan.spot);
}

void ExtractionRun::Queue(ExtractJob& job) {
    const size_t order = job.order;
    // The content travels whole where it may; larger ones the worker reads
    // in pieces itself.
    if (job.plan.content.HeldWhole()) {
        if (reader_.Share(archive_, job.plan.content.range, job.stored) ==
            EntryReader::Outcome::Ended) {
            job.result = EntryResult::Of(EntryResult::Kind::Failed,
                                         "not written: the archive ends inside its data");
            AbsorbOutcome(job.plan, job.result);
            Record(order, std::move(job.result));
            feed_.DropBegun();
            return;
        }
    }
    for (const size_t key : job.plan.keys) pending_[key] = order;
    for (const size_t key : job.plan.looseFolders) ++loose_[key];
    feed_.AddBegun();
}

void ExtractionRun::Absorb(std::vector<ExtractJob>& batch) {
    for (ExtractJob& job : batch) {
        // The tree learns what the job did before anything waits no more for it.
        AbsorbOutcome(job.plan, job.result);
        for (const size_t key : job.plan.keys) {
            const auto found = pending_.find(key);
            if (found != pending_.end() && found->second == job.order) pending_.erase(found);
        }
        for (const size_t key : job.plan.looseFolders)
            if (--loose_[key] == 0) loose_.erase(key);
        // Nothing more is started; what was handed over is finished, so that
        // every entry before this one is written as one thread writes it.
        if (job.result.kind == EntryResult::Kind::EndsRun)
            EndRunAt(job.order, std::move(job.result));
        else
            Record(job.order, std::move(job.result));
    }
    ReportInOrder();
}

void ExtractionRun::EndRunAt(size_t order, EntryResult result) {
    if (!endedAt_ || order < *endedAt_) endedAt_ = order;
    Record(order, std::move(result));
}

void ExtractionRun::ReportInOrder() {
    results_.TellInOrder([this](size_t order, const EntryResult& r) { Tell(order, r); });
}

void ExtractionRun::Tell(size_t order, const EntryResult& r) {
    const IndexEntry& entry = *chosen_[order];
    // After the entry that ended the run, only what was written anyway.
    if (endedAt_ && order > *endedAt_ && !r.wrote) return;
    if (r.wrote) {
        if (options_.verbose) PrintText(r.written + "\n");
        bytesWritten += r.bytes;
    }
    if (r.kind == EntryResult::Kind::Written) ++written;
    if (r.kind == EntryResult::Kind::Skipped) ++skipped;
    if (r.kind == EntryResult::Kind::Failed || r.kind == EntryResult::Kind::EndsRun)
        report_.Fail(entry, r.message);
    bytesDone_ += entry.stored.Length();
    progress_.Update(static_cast<int64_t>(order + 1), bytesDone_);
}

void ExtractionRun::Run(const std::vector<const IndexEntry*>& chosen) {
    chosen_ = chosen;
    for (size_t order = 0; order < chosen.size() && !endedAt_; ++order) {
        StopIfInterrupted();
        ExtractJob& job = feed_.Begin();
        job.order = order;
        job.entry = chosen[order];
        if (Plan(order, *chosen[order], job.plan))
            Queue(job);
        else
            feed_.DropBegun();
        ReportInOrder();
    }
    feed_.Finish();
    // Entries the run did not reach after its end leave no result behind.
    results_.Drop();
}

// The entries the filter takes, in archive order, and their stored bytes.
std::vector<const IndexEntry*> ChosenEntries(const ArchiveIndex& index, EntryFilter& filter,
                                             int64_t& totalBytes) {
    std::vector<const IndexEntry*> chosen;
    totalBytes = 0;
    for (const IndexEntry& e : index.entries) {
        if (!filter.Takes(e.name)) continue;
        chosen.push_back(&e);
        totalBytes += e.stored.Length();
    }
    return chosen;
}

}  // namespace

int ExtractArchive(const ExtractOptions& options) {
    const OpenedArchive opened = OpenArchive(options.archive);
    int64_t totalBytes = 0;
    EntryFilter filter(options.selection.types, options.selection.names);
    const std::vector<const IndexEntry*> chosen = ChosenEntries(opened.index, filter, totalBytes);
    OutputFolder out(options.folder, NameCodePage());
    try {
        if (!chosen.empty()) out.Prepare();  // nothing selected: no folder either
    } catch (const IoError& e) {
        throw CommandFailure{ShownAsTyped(options.folder) +
                             ": cannot create the folder: " + e.Reason()};
    }
    EntryFileKeys entryFiles(opened.index, out);
    out.SpareFromLeftovers([&](const std::string& key) { return entryFiles.Holds(key); });

    Progress progress(!options.quiet && ErrorIsTerminal(), static_cast<int64_t>(chosen.size()),
                      totalBytes);
    RunReport report(progress);
    report.Unmatched(filter.Unmatched());
    int32_t written = 0, skipped = 0;
    int64_t bytesWritten = 0;
    {
        ExtractionRun run(options, *opened.file, out, report, progress,
                          WorkersFor(options.threads));
        run.Run(chosen);
        for (const OutputFolder::LeftoversRemoved& removed : out.TakeLeftoversRemoved())
            report.LeftoversRemoved(removed.folder, removed.count);
        written = run.written;
        skipped = run.skipped;
        bytesWritten = run.bytesWritten;
    }
    progress.Clear();
    const bool damaged = ReportDamage(options.archive, opened.index);
    if (!options.quiet) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f s", progress.Seconds());
        std::fprintf(stderr, "%s written, %s skipped as existing, %s failed; %s in %s\n",
                     FormatCount(written, "entry", "entries").c_str(), FormatPlain(skipped).c_str(),
                     FormatPlain(report.Failed()).c_str(), HumanSize(bytesWritten).c_str(),
                     seconds);
    }
    return report.ExitCode(damaged);
}
