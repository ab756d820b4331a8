// pack: an edited tree back into an archive. The tree is the one extract made
// of the base with the same naming options; each entry's file is found by the
// rules extract named it by. An entry whose file holds what extract wrote
// keeps its stored bytes; one whose file changed gets new ones; every record
// keeps every field, byte for byte, but the data range of entries whose data
// moved or changed. The data is laid out anew after the index, in record
// order. The new archive is written as a pending file, named once complete,
// and never over its base.
//
// This thread reads the base in archive order; the workers compare each file
// with its entry's content and pack the edited ones, in batches; then the
// entries are placed in archive order as extract places them (ExtractionModel),
// the files no entry names are reported or added, and the archive is written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "archive/ArchiveLayout.h"
#include "archive/EntryTypes.h"
#include "archive/IndexBytes.h"
#include "cli/BatchFeed.h"
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ExtractionModel.h"
#include "cli/Interrupt.h"
#include "cli/NameText.h"
#include "cli/OpenArchive.h"
#include "cli/PackContent.h"
#include "cli/Progress.h"
#include "cli/RunReport.h"
#include "cli/StandardOutput.h"
#include "cli/TargetPlan.h"
#include "cli/WorkerPool.h"
#include "extract/FileTree.h"
#include "extract/WindowsTree.h"
#include "files/FileSystem.h"
#include "files/IoError.h"
#include "files/PendingFile.h"
#include "files/PendingLeftovers.h"
#include "gzip/GzipMember.h"
#include "text/SystemNames.h"
#include "text/TextHelpers.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kCopyChunk = 1 << 20;
// The most of the base copied in one piece.
constexpr int64_t kCopySlice = 64 << 20;

// Where a record's data comes from in the new archive.
struct RecordSource {
    LayoutItem layout;
    std::optional<size_t> job;  // the entry's job, for New
};

// A file the tree holds that no entry names, packed as a new entry (--add).
struct AddedEntry {
    std::string name;  // in the names' code page
    const TreeFile* file = nullptr;
    NewStored how;
    NewBytes made;
};

// Bytes on their way into the pending archive, in large writes, shown on
// the progress line as they go.
class ArchiveWriter : public ByteSink {
public:
    ArchiveWriter(PendingFile& file, Progress& progress) : file_(file), progress_(progress) {
        buffer_.reserve(kCopyChunk);
    }

    bool Write(const uint8_t* bytes, size_t count) override {
        try {
            if (buffer_.size() + count > kCopyChunk) Flush();
            if (count >= kCopyChunk) {
                file_.Write(bytes, count);
            } else {
                buffer_.insert(buffer_.end(), bytes, bytes + count);
            }
        } catch (const IoError& e) {
            failure = e.Reason();
            return false;
        }
        Copied(static_cast<int64_t>(count));
        return true;
    }
    bool Write(const std::string& bytes) {
        return Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    // Raises IoError.
    void Flush() {
        if (!buffer_.empty()) file_.Write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    // count bytes went into the file past the buffer (after a Flush).
    void Copied(int64_t count) {
        written += count;
        progress_.Update(entries, written);
    }

    std::string failure;
    int64_t written = 0;
    int64_t entries = 0;  // the records placed so far

private:
    PendingFile& file_;
    Progress& progress_;
    std::vector<uint8_t> buffer_;
};

class PackRun {
public:
    PackRun(const PackOptions& options, const OpenedArchive& base, const OutputFolder& folder,
            const FileTree& tree, RunReport& report)
        : options_(options),
          base_(base),
          index_(base.index),
          folder_(folder),
          tree_(tree),
          report_(report),
          naming_(options.naming.Naming()),
          model_(folder) {}

    // Examines every entry extract writes; false after an interruption is raised.
    void Examine(unsigned workers);
    // Places the entries as extract places them, and decides each record's data.
    void Decide();
    // The files no entry names: reported, or with --add made new entries.
    void TakeUnnamedFiles();
    // Writes the archive; raises CommandFailure when it cannot.
    void Write();

    int32_t unchanged = 0, changed = 0, added = 0, withoutFile = 0;
    int64_t bytesWritten = 0;

private:
    void Note(const IndexEntry& entry, const std::string& what) const;
    // The failure of a write of the new archive, for the system's reason.
    CommandFailure CannotWrite(const std::string& reason) const {
        return {ShownAsTyped(options_.output) + ": cannot write: " + reason + "; nothing written"};
    }
    // Says that a file packed looks as if its tree had other naming options.
    void WarnOf(TreeHint hint, const TreeFile& file) const;
    // Removes the pending files an ended run left where the archive goes.
    void RemoveLeftovers();
    bool Add(const TreeFile& file, std::string& why);
    // The new stored bytes of a changed entry or a new one into sink.
    void WriteNew(const NewStored& how, const TreeFile& file, const NewBytes& made,
                  ArchiveWriter& sink);

    const PackOptions& options_;
    const OpenedArchive& base_;
    const ArchiveIndex& index_;
    const OutputFolder& folder_;
    const FileTree& tree_;
    RunReport& report_;
    const NamingOptions naming_;
    ExtractionModel model_;
    std::vector<TargetPlan> targets_;           // of each record (listed ones only)
    std::vector<PackJob> jobs_;                 // in record order
    std::vector<std::optional<size_t>> jobOf_;  // each record's job
    std::vector<RecordSource> sources_;         // each record's data
    std::unordered_set<std::string> claimed_;   // keys of the tree's files entries name
    std::vector<AddedEntry> additions_;
    HeldAllowance held_;
};

void PackRun::Note(const IndexEntry& entry, const std::string& what) const {
    if (options_.verbose) PrintText(Printable(entry.name) + ": " + what + "\n");
}

void PackRun::WarnOf(TreeHint hint, const TreeFile& file) const {
    if (hint == TreeHint::None) return;
    const NamingFlags& naming = options_.naming;
    const std::string shown = ShownAsTyped(file.path) + ": warning: ";
    if (hint == TreeHint::AlreadyGzip) {
        Warn(shown +
             "it is gzip data already, and is packed into a gzip member again, as in a tree "
             "extract unpacked; was the tree extracted with --no-gunzip? Then pack with "
             "--no-gunzip");
        return;
    }
    const std::string option = naming.noExtensions && naming.noGunzip
                                   ? "--no-extensions --no-gunzip"
                               : naming.noExtensions ? "--no-extensions"
                                                     : "--no-gunzip";
    Warn(shown + "it is no gzip data, and is stored as it is, as in a tree where extract with " +
         option + " kept the gzip data; was the tree extracted without " + option +
         "? Then pack without it");
}

void PackRun::Examine(unsigned workers) {
    const std::vector<IndexRecord>& records = index_.records;
    targets_.resize(records.size());
    jobOf_.resize(records.size());
    // Of the listed entries, as the summary counts them: each is done once
    // the loop has passed it and its job, if it has one, is back.
    int64_t totalEntries = 0, totalBytes = 0;
    for (const IndexRecord& r : records) {
        if (!r.entry.Listed()) continue;
        ++totalEntries;
        totalBytes += r.entry.stored.Length();
    }
    Progress progress(!options_.quiet && ErrorIsTerminal(), totalEntries, totalBytes, "comparing");
    int64_t passed = 0, passedBytes = 0, queued = 0, queuedBytes = 0;
    InflationRooms rooms;  // before the workers, which borrow from it
    std::vector<std::unique_ptr<PackWorker>> packers(std::max(workers, 1u));
    WorkerPool<PackJob> pool(workers, [&](PackJob& job, unsigned worker) {
        StopIfInterrupted();
        if (!packers[worker])
            packers[worker] = std::make_unique<PackWorker>(*base_.file, held_, &rooms);
        packers[worker]->Examine(job);
        job.stored.LetGo();  // its memory too
    });
    EntryReader reader(1 << 20, StopIfInterrupted);
    int64_t done = 0, bytesDone = 0;
    BatchFeed<PackJob> feed(pool, workers, [&](std::vector<PackJob>& finished) {
        for (PackJob& job : finished) {
            bytesDone += job.entry->stored.Length();
            const size_t order = job.order;
            jobs_[order] = std::move(job);
            ++done;
        }
        progress.Update(passed - queued + done, passedBytes - queuedBytes + bytesDone);
    });
    for (size_t i = 0; i < records.size(); ++i) {
        StopIfInterrupted();
        const IndexEntry& entry = records[i].entry;
        if (!entry.Listed()) continue;
        ++passed;
        passedBytes += entry.stored.Length();
        TargetPlan& target = targets_[i];
        target = PlanTarget(entry.name, naming_, folder_);
        if (target.verdict != TargetVerdict::Writable) continue;
        PackJob job;
        job.order = jobs_.size();
        job.entry = &entry;
        job.content = ContentOf(entry, target.plain.has_value());
        if (!job.content.range.InsideFile(base_.file->Size())) continue;
        const auto found = [this](const std::string& path) -> const TreeFile* {
            const auto file = tree_.files.find(folder_.PathKey(path));
            return file == tree_.files.end() ? nullptr : &file->second;
        };
        if (target.plain) job.plainFile = found(*target.plain);
        job.storedFile = found(target.path);
        if (job.content.HeldWhole() && reader.Share(*base_.file, job.content.range, job.stored) ==
                                           EntryReader::Outcome::Ended) {
            job.found = PackJob::Found::ArchiveEnded;
        }
        jobOf_[i] = jobs_.size();
        jobs_.emplace_back();
        if (job.found == PackJob::Found::ArchiveEnded) {
            jobs_.back() = std::move(job);
            continue;
        }
        ++queued;
        queuedBytes += entry.stored.Length();
        feed.Add(std::move(job));
    }
    feed.Finish();
    progress.Clear();
}

void PackRun::Decide() {
    const std::vector<IndexRecord>& records = index_.records;
    sources_.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const IndexEntry& entry = records[i].entry;
        RecordSource& source = sources_[i];
        source.layout.base = entry.stored;
        // Every record's data moves along, whatever becomes of its file.
        source.layout.data = !entry.stored.Empty() && entry.stored.InsideFile(base_.file->Size())
                                 ? LayoutItem::Data::Copied
                                 : LayoutItem::Data::Kept;
        if (!entry.Listed()) continue;
        const TargetPlan& target = targets_[i];
        if (target.verdict != TargetVerdict::Writable) {
            Note(entry, "kept as it is: extract does not write it (" +
                            NotWrittenReason(target.verdict) + ")");
            continue;
        }
        const ExtractionModel::Placed begun = model_.Begin(target.target);
        if (begun == ExtractionModel::Placed::Skipped) {
            Note(entry, "kept as it is: extract skips it, as an earlier entry's file has its name");
            continue;
        }
        if (!jobOf_[i]) {
            Note(entry,
                 "kept as it is: extract does not write it (its data runs past the end "
                 "of the archive)");
            continue;
        }
        PackJob& job = jobs_[*jobOf_[i]];
        const std::string path = job.inflates ? *target.plain : target.path;
        if (job.found == PackJob::Found::ArchiveEnded) {
            Note(entry,
                 "kept as it is: extract does not write it (the archive ends inside its data)");
            continue;
        }
        if (begun == ExtractionModel::Placed::NotCreated ||
            model_.Place(path) == ExtractionModel::Placed::NotCreated) {
            Note(entry,
                 "kept as it is: extract cannot write it, as a file of an earlier entry "
                 "stands where a folder of its path would be, or a folder where it would");
            continue;
        }
        const TreeFile* file = job.inflates ? job.plainFile : job.storedFile;
        if (file) claimed_.insert(folder_.PathKey(path));
        switch (job.found) {
            case PackJob::Found::NoFile:
                ++withoutFile;
                Note(entry, "kept as it is: no file");
                break;
            case PackJob::Found::Same:
                ++unchanged;
                break;
            case PackJob::Found::Differs:
                ++changed;
                source.layout.data = LayoutItem::Data::New;
                source.layout.newSize = job.made.size;
                source.job = *jobOf_[i];
                Note(entry, "changed, from " + ShownAsTyped(file->shown));
                WarnOf(job.hint, *file);
                break;
            case PackJob::Found::Failed:
                report_.Fail(entry, job.failure + "; kept as it is");
                break;
            case PackJob::Found::ArchiveEnded:  // kept above
                break;
        }
    }
}

bool PackRun::Add(const TreeFile& file, std::string& why) {
    AddedEntry entry;
    std::vector<std::string> parts;
    for (const std::string& part : file.parts) {
        std::string name;
        if (!NameFromSystem(part, NameCodePage(), name)) {
            why = "its name holds a character code page " +
                  std::to_string(NameCodePage().Number()) + " has not";
            return false;
        }
        parts.push_back(name);
    }
    entry.name = EntryNameOf(parts);
    const TargetPlan target = PlanTarget(entry.name, naming_, folder_);
    const std::string path = target.plain ? *target.plain : target.path;
    if (target.verdict != TargetVerdict::Writable ||
        folder_.PathKey(path) != WindowsTree::PathKeyOfParts(file.parts)) {
        why = "no entry name leads extract back to this path (as " + Printable(entry.name) +
              " it would go to " + folder_.DisplayPath(path) + ")";
        return false;
    }
    const std::string type = EntryTypeOf(entry.name);
    if (EntryTypeFacts(type).headerBytes > 0) {
        why = "a " + Printable(type) + " entry begins with a header of the archive's own that " +
              "pack cannot make";
        return false;
    }
    if (model_.Begin(target.target) != ExtractionModel::Placed::Written ||
        model_.Place(path) != ExtractionModel::Placed::Written) {
        why = "extract would not write an entry of that name here: another file has its place";
        return false;
    }
    entry.file = &file;
    // As extract would write it: unpacked where the tree has its type
    // unpacked, else as it is stored.
    if (target.plain) entry.how.gzipHeader = PlainGzipHeader();
    if (!MakeNewStored(entry.how, file.path, held_, entry.made, why)) return false;
    WarnOf(HintOf(entry.how, EntryTypeFacts(type).storedAsGzip, file.path), file);
    additions_.push_back(std::move(entry));
    return true;
}

void PackRun::TakeUnnamedFiles() {
    std::vector<const TreeFile*> unnamed;
    for (const auto& [key, file] : tree_.files)
        if (claimed_.count(key) == 0) unnamed.push_back(&file);
    std::sort(unnamed.begin(), unnamed.end(),
              [](const TreeFile* a, const TreeFile* b) { return a->shown < b->shown; });
    for (const TreeFile* file : unnamed) {
        const std::string shown = ShownAsTyped(file->path);
        if (!options_.add) {
            report_.Fail(shown, "no entry is named so: not packed (--add makes it a new entry)");
            continue;
        }
        std::string why;
        if (!Add(*file, why)) {
            report_.Fail(shown, "not added: " + why);
            continue;
        }
        ++added;
        if (options_.verbose)
            PrintText(Printable(additions_.back().name) + ": added, from " +
                      ShownAsTyped(file->shown) + "\n");
    }
    for (const TreeFile& file : tree_.shadowed)
        report_.Fail(ShownAsTyped(file.path),
                     "its path differs only in letter case from another file's, which Windows "
                     "takes for the same: not packed");
    for (const TreeFile& file : tree_.others)
        report_.Fail(ShownAsTyped(file.path), "not a file or a folder (a link?): not packed");
}

void PackRun::WriteNew(const NewStored& how, const TreeFile& file, const NewBytes& made,
                       ArchiveWriter& sink) {
    std::string why;
    if (made.held ? sink.Write(made.blob) : WriteNewStored(how, file.path, sink, why)) return;
    if (!sink.failure.empty()) throw CannotWrite(sink.failure);
    throw CommandFailure{why + "; nothing written"};
}

void PackRun::RemoveLeftovers() {
    std::error_code error;
    fs::path folder = fs::path(options_.output).parent_path();
    if (folder.empty()) folder = ".";
    // A file of the pending files' pattern inside the tree may be an entry's
    // own: there, nothing goes.
    const fs::path tree = fs::weakly_canonical(options_.folder, error);
    const fs::path into = error ? fs::path() : fs::weakly_canonical(folder, error);
    if (error ||
        std::mismatch(tree.begin(), tree.end(), into.begin(), into.end()).first == tree.end())
        return;
    const int removed = RemoveLeftPending(folder.string(), nullptr);
    if (removed > 0) report_.LeftoversRemoved(ShownAsTyped(folder.string()), removed);
}

void PackRun::Write() {
    const std::vector<IndexRecord>& records = index_.records;
    // The index keeps its size but for the records added.
    int64_t indexEnd = kArchiveHeaderSize;
    std::vector<LayoutItem> items;
    for (size_t i = 0; i < records.size(); ++i) {
        int64_t length = 0;
        RecordLength(records[i].entry.name, records[i].fields, length);
        indexEnd += length;
        items.push_back(sources_[i].layout);
    }
    const RecordFields blank{std::string(8, '\0'), "", std::string(4, '\0'), ""};
    for (const AddedEntry& a : additions_) {
        int64_t length = 0;
        RecordLength(a.name, blank, length);
        indexEnd += length;
        items.push_back({LayoutItem::Data::New, {}, a.made.size});
    }
    const auto ranges = indexEnd <= kLargestArchive ? LayOut(indexEnd, items) : std::nullopt;
    if (!ranges)
        throw CommandFailure{options_.output +
                             ": not written: the archive would be larger than 2 GiB, past " +
                             "the signed 32-bit positions of the format"};
    int64_t archiveSize = indexEnd;
    for (size_t i = 0; i < items.size(); ++i) {
        const FileSpan placed = (*ranges)[i].Span();
        if (items[i].data != LayoutItem::Data::Kept)
            archiveSize = std::max(archiveSize, placed.offset + placed.length);
    }

    RemoveLeftovers();
    std::unique_ptr<PendingFile> file;
    try {
        file = PendingFileFor(options_.output);
    } catch (const IoError& e) {
        throw CommandFailure{options_.output + ": cannot create: " + e.Reason()};
    }
    Progress progress(!options_.quiet && ErrorIsTerminal(), static_cast<int64_t>(items.size()),
                      archiveSize, "writing");
    ArchiveWriter out(*file, progress);
    const int32_t count = additions_.empty()
                              ? index_.entryCount
                              : static_cast<int32_t>(records.size() + additions_.size());
    std::string index = HeaderBytes(index_.headerUnused, count);
    for (size_t i = 0; i < records.size(); ++i)
        AppendRecord(index, records[i].entry.name, (*ranges)[i], records[i].fields);
    for (size_t a = 0; a < additions_.size(); ++a)
        AppendRecord(index, additions_[a].name, (*ranges)[records.size() + a], blank);
    if (!out.Write(index)) throw CannotWrite(out.failure);

    // Blocks copied from the base one after another go in one run, which
    // the system copies itself where it can. A run goes in slices, so that
    // the progress line moves and Ctrl-C is heard during a long one.
    std::vector<uint8_t> buffer;  // for the copies the system does not make
    bool systemCopies = true;
    FileSpan run;
    const auto copyRun = [&] {
        for (int64_t done = 0; done < run.length; done += kCopySlice) {
            StopIfInterrupted();
            const FileSpan slice = run.Slice(done, kCopySlice);
            try {
                out.Flush();
                systemCopies = systemCopies &&
                               file->CopyFrom(base_.file->Handle(), slice.offset, slice.length);
            } catch (const IoError& e) {
                throw CannotWrite(e.Reason());
            }
            if (systemCopies) {
                out.Copied(slice.length);
                continue;
            }
            buffer.resize(kCopyChunk);
            for (int64_t at = 0; at < slice.length; at += kCopyChunk) {
                const FileSpan piece = slice.Slice(at, kCopyChunk);
                // An IoError of the base's own reaches main, which names it.
                if (base_.file->ReadAt(piece.offset, buffer.data(),
                                       static_cast<uint32_t>(piece.length)) != piece.length)
                    throw CommandFailure{ShownAsTyped(options_.archive) +
                                         ": it was cut short while pack read it; nothing written"};
                if (!out.Write(buffer.data(), static_cast<size_t>(piece.length)))
                    throw CannotWrite(out.failure);
            }
        }
        run = {};
    };
    int64_t at = indexEnd;  // where the next block of data begins
    for (size_t i = 0; i < items.size(); ++i) {
        StopIfInterrupted();
        out.entries = static_cast<int64_t>(i);
        const LayoutItem& item = items[i];
        const DataRange& range = (*ranges)[i];
        // No bytes of its own to place, or a range shared with an earlier record.
        if (item.data == LayoutItem::Data::Kept || range.offset != at) continue;
        at += range.Length();
        if (item.data == LayoutItem::Data::Copied) {
            const FileSpan block = item.base.Span();
            if (run.length == 0 || block.offset != run.offset + run.length) {
                copyRun();
                run.offset = block.offset;
            }
            run.length += block.length;
            continue;
        }
        copyRun();
        const int64_t before = out.written;
        if (i < records.size()) {
            const PackJob& job = jobs_[*sources_[i].job];
            WriteNew(job.how, *(job.inflates ? job.plainFile : job.storedFile), job.made, out);
        } else {
            const AddedEntry& a = additions_[i - records.size()];
            WriteNew(a.how, *a.file, a.made, out);
        }
        if (out.written - before != range.Length())
            throw CommandFailure{"a file of " + ShownAsTyped(options_.folder) +
                                 " changed while pack read it; nothing written"};
    }
    copyRun();
    out.entries = static_cast<int64_t>(items.size());
    try {
        out.Flush();
        CommitAs(std::move(file), options_.output);
    } catch (const IoError& e) {
        throw CannotWrite(e.Reason());
    }
    bytesWritten = out.written;
}

}  // namespace

int PackArchive(const PackOptions& options) {
    if (options.output.empty())
        throw CommandFailure{"-o/--output: the new archive's name is empty"};
    if (IsSameFile(options.archive, options.output))
        throw CommandFailure{options.output + ": it is the base archive " + options.archive +
                             "; pack never writes over its base (name another file with -o)"};
    const OpenedArchive base = OpenArchive(options.archive, IndexDetail::EveryField);
    if (ReportDamage(options.archive, base.index))
        throw CommandFailure{"nothing written: pack needs the whole index of its base",
                             kExitDamagedIndex};
    // extract makes no folder for a base that lists no entry: there is
    // nothing to look for. Otherwise a missing folder is a mistyped one.
    FileTree tree;
    if (NativeFolderExists(options.folder)) {
        try {
            tree = ReadFileTree(options.folder);
        } catch (const IoError& e) {
            throw CommandFailure{ShownAsTyped(e.Path()) +
                                 ": cannot read the folder: " + e.Reason()};
        }
    } else {
        std::error_code error;
        if (fs::exists(fs::path(options.folder), error))
            throw CommandFailure{ShownAsTyped(options.folder) + ": not a folder"};
        if (!base.index.entries.empty())
            throw CommandFailure{ShownAsTyped(options.folder) + ": no such folder"};
    }
    const OutputFolder folder(options.folder, NameCodePage());
    Progress noProgress(false, 0, 0);
    RunReport report(noProgress);
    const auto start = std::chrono::steady_clock::now();
    PackRun run(options, base, folder, tree, report);
    run.Examine(WorkersFor(options.threads));
    run.Decide();
    run.TakeUnnamedFiles();
    // -v's lines go out before the archive is written: where they cannot,
    // nothing is, whatever the length of the run's report.
    FinishText();
    run.Write();
    if (!options.quiet) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char timing[32];
        std::snprintf(timing, sizeof timing, "%.2f s", seconds);
        std::fprintf(stderr,
                     "%s unchanged, %s changed, %s added, %s without a file, %s failed; "
                     "%s written in %s\n",
                     FormatCount(run.unchanged, "entry", "entries").c_str(),
                     FormatPlain(run.changed).c_str(), FormatPlain(run.added).c_str(),
                     FormatPlain(run.withoutFile).c_str(), FormatPlain(report.Failed()).c_str(),
                     HumanSize(run.bytesWritten).c_str(), timing);
    }
    return report.ExitCode(false);
}
