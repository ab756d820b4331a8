// pack as a modder runs it: extract, edit, pack. An unedited tree gives the
// base back; an edited file gets new stored bytes behind the headers it had;
// every record keeps its fields; what pack cannot place is kept and reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#endif

#include "CliFixtures.h"
#include "CliRunner.h"
#include "PackSnapshot.h"
#include "SmallDisk.h"
#include "files/PendingName.h"
#include "gzip/GzipStream.h"
#include "testsupport/DemoArchive.h"
#include "testsupport/OddNames.h"
#include "testsupport/SampleContent.h"

namespace fs = std::filesystem;

namespace {

using cli::RunCli;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Inflated(const std::string& member) {
    std::string text;
    StringSink out(text);
    GzipInflater inflater;
    const auto* bytes = reinterpret_cast<const uint8_t*>(member.data());
    if (inflater.Push(bytes, member.size(), out) != InflateResult::Inflating ||
        inflater.Finish() != InflateResult::Decompressed)
        return "(does not inflate)";
    return text;
}

// A member with a header of its own: a name, a time, the extra flags of the
// slowest level, a system.
std::string NamedMember(const std::string& content) {
    return std::string("\x1F\x8B\x08\x08\x11\x22\x33\x44\x02\x03", 10) + "theme.mp3" + '\0' +
           fixture::GzipMember(content).substr(10);
}

class CliPack : public ::testing::Test {
protected:
    cli::Result Extract(const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"extract", base, "-o", tree, "-q"};
        args.insert(args.end(), options.begin(), options.end());
        return RunCli(args);
    }
    cli::Result Pack(const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"pack", base, tree, "-o", packed};
        args.insert(args.end(), options.begin(), options.end());
        return RunCli(args);
    }
    TempFolder dir;
    std::string base = dir.File("base.h4r");
    std::string tree = dir.File("tree");
    std::string packed = dir.File("new.h4r");
};

}  // namespace

TEST_F(CliPack, AnUneditedTreeGivesTheBaseBack) {
    // Records passed over with data of their own, fields the window does not
    // interpret, two records sharing their data, the header's unused bytes.
    fixture::Archive fields;
    fields.headerUnused = "\x01\x02\x03\x04\x05";
    fields.AddEntry("sound.a.h4d", fixture::GzipMember("a")).afterSize = "8 bytes!";
    fields.AddEntry("sound.passed.h4d", "its own data").extra = "L3 bytes";
    fields.AddEntry("strings.b.h4d", fixture::GzipMember("b")).second = "second text";
    fields.records.back().afterThirdLength = "four";
    fields.AddRecord("bink.shared.h4d", 0, 0).payload = 0;
    const struct {
        const char* label;
        std::string bytes;
    } archives[] = {{"demo", demo::BuildDemoArchive().bytes},
                    {"odd names", demo::OddNamesArchive()},
                    {"fields", fields.Bytes()}};
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"--flat"}, {"--no-extensions"}, {"--no-gunzip"}};
    for (const auto& a : archives) {
        for (const auto& options : optionSets) {
            SCOPED_TRACE(std::string(a.label) + " " + (options.empty() ? "" : options[0]));
            fs::remove_all(tree);
            fixture::WriteFileBytes(base, a.bytes);
            Extract(options);
            const cli::Result r = Pack(options);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(cli::KeepsBase(cli::ViewOf(packed), cli::ViewOf(base)));
            // Their data lies in record order right after the index: the same bytes.
            EXPECT_TRUE(fixture::ReadFileBytes(packed) == a.bytes);
        }
    }
}

TEST_F(CliPack, DataOutOfOrderIsLaidOutAfterTheIndexInRecordOrder) {
    fixture::Archive a;
    a.payloads = {"unused bytes", fixture::GzipMember("second"), fixture::GzipMember("first")};
    a.AddRecord("sound.first.h4d", 0, 0).payload = 2;
    a.AddRecord("sound.second.h4d", 0, 0).payload = 1;
    a.AddRecord("sound.beyond.h4d", 1'000'000, 10);  // outside the file: kept as it is
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    const cli::Result r = Pack();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(cli::KeepsBase(cli::ViewOf(packed), cli::ViewOf(base)));
    ArchiveFile file(packed);
    const ArchiveIndex index = LoadIndex(file);
    ASSERT_EQ(index.entries.size(), 3u);
    const int32_t indexEnd =
        static_cast<int32_t>(a.Bytes().size() - 12 - a.payloads[1].size() - a.payloads[2].size());
    EXPECT_EQ(index.entries[0].stored.offset, indexEnd);
    EXPECT_EQ(index.entries[1].stored.offset, indexEnd + index.entries[0].stored.size);
    EXPECT_EQ(index.entries[2].stored, (DataRange{1'000'000, 10}));
    EXPECT_EQ(file.Size(), indexEnd + index.entries[0].stored.size + index.entries[1].stored.size);
}

TEST_F(CliPack, AnEditedFileGetsNewStoredBytesBehindTheHeadersItHad) {
    const std::string mapHeader(16, 'M'), rawHeader(16, 'R');
    fixture::Archive a;
    a.AddEntry("sound.music.theme.h4d", NamedMember("old theme"));
    a.AddEntry("sound.music.kept.h4d", fixture::GzipMember("kept"));
    a.AddEntry("bink.intro.h4d", "old video");
    a.AddEntry("game_maps.level1.h4d", mapHeader + "old map");
    a.AddEntry("bitmap_raw.pic.h4d", rawHeader + NamedMember("old pixels"));
    a.AddEntry("strings.plain.h4d", "no gzip here");  // kept by extract as .gz, stored as is
    // Empty ranges hold no data to move: they stay where they pointed.
    a.AddRecord("bink.empty.h4d", 5, 0);
    a.AddRecord("bink.negative.h4d", 1'000'000, -3);
    fixture::WriteFileBytes(base, a.Bytes());
    ASSERT_EQ(Extract().exitCode, 1);  // the one that is no gzip data
    const std::map<std::string, std::string> edits = {
        {"sound/music/theme.mp3", "the new theme, longer than the old one"},
        {"bink/intro.bik", "new video"},
        {"game_maps/level1.h4c", "new map"},
        {"bitmap_raw/pic.raw", "new pixels"},
        {"strings/plain.strings.gz", "still no gzip"}};
    for (const auto& [path, content] : edits) fixture::WriteFileBytes(tree + "/" + path, content);

    const cli::Result r = Pack({"-v"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        Contains(cli::Lines(r.out), "sound.music.theme.h4d: changed, from sound/music/theme.mp3"))
        << r.out;
    EXPECT_TRUE(Contains(r.err, "3 entries unchanged, 5 changed, 0 added")) << r.err;
    const cli::ArchiveView before = cli::ViewOf(base), after = cli::ViewOf(packed);
    ASSERT_EQ(after.records.size(), before.records.size());
    const std::string theme = cli::RecordNamed(after, "sound.music.theme.h4d").stored;
    EXPECT_EQ(theme.substr(0, 20), NamedMember("").substr(0, 20))
        << "the member's header as it was";
    EXPECT_EQ(Inflated(theme), edits.at("sound/music/theme.mp3"));
    EXPECT_EQ(cli::RecordNamed(after, "sound.music.kept.h4d"),
              cli::RecordNamed(before, "sound.music.kept.h4d"));
    EXPECT_EQ(cli::RecordNamed(after, "bink.intro.h4d").stored, "new video");
    EXPECT_EQ(cli::RecordNamed(after, "game_maps.level1.h4d").stored, mapHeader + "new map");
    const std::string pic = cli::RecordNamed(after, "bitmap_raw.pic.h4d").stored;
    EXPECT_EQ(pic.substr(0, 16), rawHeader);
    EXPECT_EQ(pic.substr(16, 20), NamedMember("").substr(0, 20));
    EXPECT_EQ(Inflated(pic.substr(16)), "new pixels");
    EXPECT_EQ(cli::RecordNamed(after, "strings.plain.h4d").stored, "still no gzip");
    EXPECT_EQ(cli::RecordNamed(after, "bink.empty.h4d").range, (DataRange{5, 0}));
    EXPECT_EQ(cli::RecordNamed(after, "bink.negative.h4d").range, (DataRange{1'000'000, -3}));
    for (size_t i = 0; i < before.records.size(); ++i) {
        cli::RecordView fieldsOnly = after.records[i];
        fieldsOnly.stored = before.records[i].stored;
        EXPECT_EQ(fieldsOnly, before.records[i]) << "every other field as it was";
    }

    // Extracted again, the new archive gives the edited tree back, and the
    // same inputs give the same bytes.
    const std::string again = dir.File("again");
    RunCli({"extract", packed, "-o", again, "-q"});
    EXPECT_EQ(fixture::TreeOf(again), fixture::TreeOf(tree));
    const std::string first = fixture::ReadFileBytes(packed);
    EXPECT_EQ(Pack().exitCode, 0);
    EXPECT_TRUE(fixture::ReadFileBytes(packed) == first);
}

TEST_F(CliPack, FilesAreFoundAsWindowsFindsThem) {
    fixture::Archive a;
    a.AddEntry("sound.music.theme.h4d", fixture::GzipMember("old"));
    fixture::WriteFileBytes(base, a.Bytes());
    fs::create_directories(tree + "/SOUND/Music");
    fixture::WriteFileBytes(tree + "/SOUND/Music/THEME.MP3", "new");
    const cli::Result r = Pack();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Inflated(cli::ViewOf(packed).records.at(0).stored), "new");
}

TEST_F(CliPack, WhatExtractDoesNotWriteIsKeptAndReported) {
    fixture::Archive a;
    a.AddEntry("sound.gone.h4d", fixture::GzipMember("no file for it"));
    a.AddEntry("sound.twice.h4d", fixture::GzipMember("first"));
    a.AddEntry("SOUND.Twice.h4d", fixture::GzipMember("second"));  // the same file to Windows
    a.AddEntry("bink.CON.h4d", "a device name");
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    fs::remove(tree + "/sound/gone.mp3");
    fixture::WriteFileBytes(tree + "/sound/twice.mp3", "edited");
    fixture::WriteFileBytes(tree + "/sound/stray.mp3", "no entry of this name");

    const cli::Result r = Pack({"-v"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "stray.mp3: no entry is named so: not packed")) << r.err;
    const std::string out = cli::Lines(r.out);
    EXPECT_TRUE(Contains(out, "sound.gone.h4d: kept as it is: no file")) << out;
    EXPECT_TRUE(Contains(out, "SOUND.Twice.h4d: kept as it is: extract skips it")) << out;
    EXPECT_TRUE(Contains(out, "bink.CON.h4d: kept as it is: extract does not write it")) << out;
    const cli::ArchiveView before = cli::ViewOf(base), after = cli::ViewOf(packed);
    ASSERT_EQ(after.records.size(), 4u);
    EXPECT_EQ(after.records[0], before.records[0]);
    EXPECT_EQ(Inflated(after.records[1].stored), "edited");
    EXPECT_EQ(after.records[2], before.records[2]);
    EXPECT_EQ(after.records[3], before.records[3]);
}

TEST_F(CliPack, AddMakesNewEntriesOfFilesNoEntryNames) {
    fixture::Archive a;
    a.AddEntry("sound.music.theme.h4d", fixture::GzipMember("theme"));
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    fs::create_directories(tree + "/bink");
    fs::create_directories(tree + "/game_maps");
    fixture::WriteFileBytes(tree + "/sound/music/zeta.mp3", "a new sound");
    fixture::WriteFileBytes(tree + "/sound/music/alpha.mp3", "another new sound");
    fixture::WriteFileBytes(tree + "/bink/new.bik", "a new video");
    fixture::WriteFileBytes(tree + "/sound/music/notes.txt", "no name leads here");
    fixture::WriteFileBytes(tree + "/game_maps/new.h4c", "a map without its header");

    const cli::Result r = Pack({"--add"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "notes.txt: not added: no entry name leads extract back")) << r.err;
    EXPECT_TRUE(Contains(r.err, "new.h4c: not added: a game_maps entry begins with a header"))
        << r.err;
    const cli::ArchiveView after = cli::ViewOf(packed);
    ASSERT_EQ(after.records.size(), 4u);
    EXPECT_EQ(after.entryCount, 4);
    // In sorted order, named backwards, packed as their type is stored, the rest zero.
    const cli::RecordView expected[] = {
        {"bink.new.h4d",
         std::string(8, '\0'),
         "",
         std::string(4, '\0'),
         "",
         "a new video",
         {},
         true},
        {"sound.music.alpha.h4d", std::string(8, '\0'), "", std::string(4, '\0'), "", "", {}, true},
        {"sound.music.zeta.h4d", std::string(8, '\0'), "", std::string(4, '\0'), "", "", {}, true}};
    for (size_t i = 0; i < 3; ++i) {
        cli::RecordView got = after.records[i + 1];
        if (got.name.rfind("sound.", 0) == 0) {
            EXPECT_NE(Inflated(got.stored), "(does not inflate)");
            got.stored = "";
        }
        EXPECT_EQ(got, expected[i]);
    }
    const std::string again = dir.File("again");
    RunCli({"extract", packed, "-o", again, "-q"});
    EXPECT_EQ(fixture::ReadFileBytes(again + "/sound/music/alpha.mp3"), "another new sound");
}

TEST_F(CliPack, TheBaseIsNeverWrittenOverAndNothingHalfDoneIsLeft) {
    fixture::Archive a;
    a.AddEntry("sound.a.h4d", fixture::GzipMember("a"));
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    fixture::WriteFileBytes(tree + "/sound/a.mp3", "edited");
    const std::string original = fixture::ReadFileBytes(base);

    std::vector<std::string> sameFiles = {base};
#ifndef _WIN32
    fs::create_symlink(base, dir.File("link.h4r"));
    fs::create_hard_link(base, dir.File("hard.h4r"));
    sameFiles.push_back(dir.File("link.h4r"));
    sameFiles.push_back(dir.File("hard.h4r"));
#endif
    for (const std::string& output : sameFiles) {
        const cli::Result r = RunCli({"pack", base, tree, "-o", output});
        EXPECT_EQ(r.exitCode, 2) << output;
        EXPECT_TRUE(Contains(r.err, "pack never writes over its base")) << r.err;
    }
    EXPECT_TRUE(fixture::ReadFileBytes(base) == original);

    // -v's lines that cannot be written: no archive, whatever their length.
    const cli::Result full =
        RunCli({"pack", "-v", base, tree, "-o", packed}, {cli::Stdout::FullDevice});
    EXPECT_EQ(full.exitCode, 1) << full.err;
    EXPECT_FALSE(fs::exists(packed));

    // A damaged index: nothing written at all.
    fixture::WriteFileBytes(dir.File("damaged.h4r"), original.substr(0, 20));
    const cli::Result damaged = RunCli({"pack", dir.File("damaged.h4r"), tree, "-o", packed});
    EXPECT_EQ(damaged.exitCode, 3) << damaged.err;
    EXPECT_FALSE(fs::exists(packed));
    EXPECT_EQ(cli::TemporaryFiles(dir.Path()), 0);
}

// A pack that was killed leaves its pending file beside the new archive: the
// next one there removes it and says so. Inside the tree, where a file of
// that name may be an entry's own, nothing goes.
TEST_F(CliPack, ARerunRemovesWhatAnEndedRunLeftBesideTheArchive) {
    fixture::Archive a;
    a.AddEntry("sound.a.h4d", fixture::GzipMember("a"));
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    const std::string left = dir.File(PendingName(cli::kEndedProcess, 1));
    fixture::WriteFileBytes(left, "left");
    cli::Result r = Pack();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "h4rx-cli: " + fs::path(packed).parent_path().string() +
                                    ": removed 1 temporary file (.h4rx-*.tmp) that an "
                                    "interrupted run left\n"))
        << r.err;
    EXPECT_FALSE(fs::exists(left));

    const std::string inTree = tree + "/" + PendingName(cli::kEndedProcess, 2);
    fixture::WriteFileBytes(inTree, "in the tree");
    r = RunCli({"pack", base, tree, "-o", tree + "/new.h4r"});
    EXPECT_FALSE(Contains(r.err, "removed")) << r.err;
    EXPECT_EQ(fixture::ReadFileBytes(inTree), "in the tree");
}

// A new file is stored so that extract, with the options the tree was made
// with, writes it back: gzip-packed where the tree has its type unpacked,
// as it is where the tree keeps it as stored (a --no-gunzip or
// --no-extensions tree holds gzip data).
TEST_F(CliPack, AddStoresNewFilesAsExtractWritesThemBack) {
    const std::string member = fixture::GzipMember("a new sound");
    const struct {
        std::vector<std::string> options;
        std::string sound, video;  // where the new files go
        bool unpacked;             // the tree holds sounds unpacked
    } cases[] = {
        {{}, "sound/music/new.mp3", "bink/new.bik", true},
        {{"--flat"}, "sound.music.new.mp3", "bink.new.bik", true},
        {{"--no-extensions"}, "sound/music/new.h4d", "bink/new.h4d", false},
        {{"--no-gunzip"}, "sound/music/new.mp3", "bink/new.bik", false},
    };
    fixture::Archive a;
    a.AddEntry("sound.music.theme.h4d", fixture::GzipMember("theme"));
    fixture::WriteFileBytes(base, a.Bytes());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "default" : c.options[0]);
        fs::remove_all(tree);
        Extract(c.options);
        const std::string sound = c.unpacked ? "a new sound" : member;
        fs::create_directories(fs::path(tree + "/" + c.video).parent_path());
        ASSERT_TRUE(fixture::WriteFileBytes(tree + "/" + c.sound, sound));
        ASSERT_TRUE(fixture::WriteFileBytes(tree + "/" + c.video, "a new video"));
        std::vector<std::string> options = c.options;
        options.push_back("--add");
        const cli::Result r = Pack(options);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_FALSE(Contains(r.err, "warning")) << r.err;
        const cli::ArchiveView after = cli::ViewOf(packed);
        EXPECT_EQ(cli::RecordNamed(after, "bink.new.h4d").stored, "a new video");
        const std::string stored = cli::RecordNamed(after, "sound.music.new.h4d").stored;
        if (c.unpacked)
            EXPECT_EQ(Inflated(stored), "a new sound");
        else
            EXPECT_EQ(stored, member);
        // Extracted again with the same options: the tree as it was edited.
        const std::string again = dir.File("again");
        fs::remove_all(again);
        std::vector<std::string> args = {"extract", packed, "-o", again, "-q"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        RunCli(args);
        EXPECT_EQ(fixture::TreeOf(again), fixture::TreeOf(tree));
    }
}

// pack cannot know which options a tree was extracted with: it packs as it
// is told, and says where a file looks as if the tree had other ones.
TEST_F(CliPack, WarnsOfFilesThatLookExtractedWithOtherOptions) {
    const std::string member = fixture::GzipMember("gzip data");
    const struct {
        const char* label;
        std::vector<std::string> options;
        std::string path;     // edited, or added where no entry names it
        std::string content;  // what is written there
        const char* warning;  // on standard error; "" for none
    } cases[] = {
        {"packed again", {}, "sound/theme.mp3", member, "was the tree extracted with --no-gunzip?"},
        {"added packed again",
         {},
         "sound/new.mp3",
         member,
         "was the tree extracted with --no-gunzip?"},
        {"not gzip data",
         {"--no-gunzip"},
         "sound/theme.mp3",
         "plain",
         "is no gzip data, and is stored as it is, as in a tree where extract with --no-gunzip "
         "kept the gzip data; was the tree extracted without --no-gunzip?"},
        {"added not gzip data",
         {"--no-gunzip"},
         "sound/new.mp3",
         "plain",
         "was the tree extracted without --no-gunzip?"},
        {"not gzip data, names as packed",
         {"--no-extensions"},
         "sound/theme.h4d",
         "plain",
         "was the tree extracted without --no-extensions?"},
        {"gzip data kept", {"--no-gunzip"}, "sound/theme.mp3", member, ""},
        {"unpacked", {}, "sound/theme.mp3", "plain", ""},
        {"a type stored plain", {"--no-gunzip"}, "bink/intro.bik", "plain", ""},
        {"gzip data a sound entry never had", {"--no-gunzip"}, "sound/raw.mp3", "plain", ""},
    };
    fixture::Archive a;
    a.AddEntry("sound.theme.h4d", fixture::GzipMember("theme"));
    a.AddEntry("sound.raw.h4d", "no gzip data");
    a.AddEntry("bink.intro.h4d", "video");
    fixture::WriteFileBytes(base, a.Bytes());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(tree);
        Extract(c.options);
        ASSERT_TRUE(fixture::WriteFileBytes(tree + "/" + c.path, c.content));
        std::vector<std::string> options = c.options;
        options.push_back("--add");
        const cli::Result r = Pack(options);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (*c.warning) {
            EXPECT_TRUE(Contains(r.err, fs::path(c.path).filename().string() + ": warning: "))
                << r.err;
            EXPECT_TRUE(Contains(r.err, c.warning)) << r.err;
        } else {
            EXPECT_FALSE(Contains(r.err, "warning")) << r.err;
        }
    }
}

// Only the bytes tell: a file edited in place to the same size, its time
// set back as an editor or a copy may leave it, is packed all the same.
TEST_F(CliPack, AnEditOfTheSameSizeAndTimeIsPacked) {
    fixture::Archive a;
    a.AddEntry("sound.theme.h4d", fixture::GzipMember("dragon"));
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    const std::string file = tree + "/sound/theme.mp3";
    const auto time = fs::last_write_time(file);
    fixture::WriteFileBytes(file, "wyvern");
    fs::last_write_time(file, time);
    const cli::Result r = Pack();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "0 entries unchanged, 1 changed")) << r.err;
    EXPECT_EQ(Inflated(cli::ViewOf(packed).records.at(0).stored), "wyvern");
}

TEST_F(CliPack, TheTreeMustBeAFolder) {
    fixture::Archive a;
    a.AddEntry("sound.a.h4d", fixture::GzipMember("a"));
    fixture::WriteFileBytes(base, a.Bytes());
    fixture::WriteFileBytes(dir.File("file.txt"), "a file");
    const struct {
        std::string tree;
        const char* says;
    } cases[] = {{dir.File("missing"), ": no such folder"},
                 {dir.File("file.txt"), ": not a folder"}};
    for (const auto& c : cases) {
        const cli::Result r = RunCli({"pack", base, c.tree, "-o", packed});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.err, "h4rx-cli: " + c.tree + c.says + "\n");
        EXPECT_FALSE(fs::exists(packed));
    }
}

// New bytes beyond what pack holds in memory are made again from the file
// when the archive is written: the same bytes as those held.
TEST_F(CliPack, NewBytesPastTheHeldAllowanceAreMadeAgainWhenWritten) {
    fixture::Archive a;
    a.AddEntry("bink.a.h4d", "old a");
    a.AddEntry("bink.b.h4d", "old b");
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    // With one thread a is held, b is not, and the file added is not either.
    const size_t size = 33 << 20;
    const std::map<std::string, std::string> files = {{"bink/a.bik", std::string(size, 'a')},
                                                      {"bink/b.bik", std::string(size, 'b')},
                                                      {"bink/c.bik", std::string(size, 'c')}};
    for (const auto& [path, content] : files) fixture::WriteFileBytes(tree + "/" + path, content);
    const cli::Result r = Pack({"--add", "-j", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const cli::ArchiveView after = cli::ViewOf(packed);
    ASSERT_EQ(after.records.size(), 3u);
    EXPECT_TRUE(after.records[0].stored == files.at("bink/a.bik"));
    EXPECT_TRUE(after.records[1].stored == files.at("bink/b.bik"));
    EXPECT_EQ(after.records[2].name, "bink.c.h4d");
    EXPECT_TRUE(after.records[2].stored == files.at("bink/c.bik"));
}

// An entry whose data begins before the signed 32-bit positions end and runs
// on past them (a sparse base, no disk spent) is copied whole.
TEST_F(CliPack, AnEntryRunningPastTheSigned32BitPositionsIsCopied) {
    const int32_t farOffset = INT32_MAX - 1000;
    const std::string farBytes = fixture::Noise(3000, 7);
    fixture::Archive a;
    a.AddEntry("bink.near.h4d", "near");
    a.AddRecord("bink.far.h4d", farOffset, static_cast<int32_t>(farBytes.size()));
    fixture::WriteFileBytes(base, a.Bytes());
    fs::resize_file(base, int64_t{farOffset} + static_cast<int64_t>(farBytes.size()));
    {
        std::fstream file(base, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(farOffset);
        file.write(farBytes.data(), static_cast<std::streamsize>(farBytes.size()));
    }
    Extract();
    ASSERT_TRUE(fixture::ReadFileBytes(tree + "/bink/far.bik") == farBytes);
    fixture::WriteFileBytes(tree + "/bink/near.bik", "edited");
    const cli::Result r = Pack();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const cli::ArchiveView after = cli::ViewOf(packed);
    ASSERT_EQ(after.records.size(), 2u);
    EXPECT_EQ(after.records[0].stored, "edited");
    EXPECT_TRUE(after.records[1].stored == farBytes);
}

#ifndef _WIN32
// The same tree gives the same archive with one thread or eight, quiet or
// not; names in the code page the tree was extracted with, and without it
// the tree's files are not the base's.
TEST_F(CliPack, OneArchiveForAnyThreadsInTheTreesCodePage) {
    // "sound.Музыка.тема.h4d" in code page 1251, and "новая" beside it.
    const std::string music = "sound.\xCC\xF3\xE7\xFB\xEA\xE0.";
    fixture::Archive a;
    a.AddEntry(music + "\xF2\xE5\xEC\xE0.h4d", fixture::GzipMember("theme"));
    for (int i = 0; i < 200; ++i)
        a.AddEntry("strings.s" + std::to_string(i) + ".h4d", fixture::GzipMember("s"));
    fixture::WriteFileBytes(base, a.Bytes());
    Extract({"--codepage", "1251"});
    const std::string folder = tree + "/sound/\xD0\x9C\xD1\x83\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB0/";
    fixture::WriteFileBytes(folder + "\xD1\x82\xD0\xB5\xD0\xBC\xD0\xB0.mp3", "edited");
    fixture::WriteFileBytes(folder + "\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F.mp3", "new");
    for (int i = 0; i < 200; i += 7)
        fixture::WriteFileBytes(tree + "/strings/s" + std::to_string(i) + ".strings", "edited");

    std::string first;
    for (const char* threads : {"1", "8"}) {
        SCOPED_TRACE(threads);
        const cli::Result r = Pack({"--codepage", "1251", "--add", "-q", "-j", threads});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        const std::string bytes = fixture::ReadFileBytes(packed);
        if (first.empty()) first = bytes;
        EXPECT_TRUE(bytes == first);
    }
    const cli::ArchiveView after = cli::ViewOf(packed);
    EXPECT_EQ(after.records.back().name, music + "\xED\xEE\xE2\xE0\xFF.h4d");
    EXPECT_EQ(Inflated(cli::RecordNamed(after, music + "\xF2\xE5\xEC\xE0.h4d").stored), "edited");

    const cli::Result western = Pack({"--add"});
    EXPECT_EQ(western.exitCode, 1) << western.err;
    EXPECT_TRUE(Contains(western.err,
                         "not added: its name holds a character code page 1252 "
                         "has not"))
        << western.err;
}

// A name Windows refuses (its "?") is one extract never writes: a file
// planted there is no entry's, and the entry stays as it is.
TEST_F(CliPack, AFileWhereWindowsRefusesTheNameIsNoEntrys) {
    fixture::WriteFileBytes(base, demo::OddNamesArchive());
    Extract();
    ASSERT_FALSE(fs::exists(tree + "/Bink/what?.bik"));
    fixture::WriteFileBytes(tree + "/Bink/what?.bik", "sneaky");
    const cli::Result r = Pack({"-v"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "what?.bik: no entry is named so: not packed")) << r.err;
    EXPECT_TRUE(Contains(cli::Lines(r.out), "bink.what?.h4d: kept as it is: extract does not "))
        << r.out;
    EXPECT_TRUE(cli::KeepsBase(cli::ViewOf(packed), cli::ViewOf(base)));
}
#endif

#ifndef _WIN32
namespace {

// pack with its standard error on a terminal of its own, so that it shows
// its progress line; pending files get a temporary name (ForbidUnnamedFiles).
class OnTerminal {
public:
    OnTerminal(const std::vector<std::string>& args, const std::string& outPath) {
        terminal_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) return;
        fcntl(terminal_, F_SETFL, O_NONBLOCK);
        const std::string side = ptsname(terminal_);
        pid_ = fork();
        if (pid_ == 0) {
            const int err = open(side.c_str(), O_RDWR);
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            if (!cli::ForbidUnnamedFiles()) _exit(126);
            cli::BecomeTheProgram(args);
        }
    }
    ~OnTerminal() {
        if (terminal_ >= 0) close(terminal_);
    }
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Reads what the terminal shows until it shows text, or the program ends.
    bool WaitFor(const std::string& text) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!Contains(shown, text) && !ended_ && std::chrono::steady_clock::now() < limit) {
            Read();
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                status_ = status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Read();
        return Contains(shown, text);
    }
    // The exit code, as a shell gives it.
    int Wait() {
        if (!ended_) {
            // Reading on, so that a write to the terminal never waits for room.
            while (waitpid(pid_, &status_, WNOHANG) != pid_) {
                Read();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ended_ = true;
        }
        Read();
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }

    std::string shown;

private:
    void Read() {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(terminal_, buffer, sizeof buffer)) > 0) shown.append(buffer, n);
    }

    int terminal_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

// The "a/b entries" of each progress line of a stage ("comparing", "writing").
std::vector<std::pair<int, int>> ProgressFigures(const std::string& shown,
                                                 const std::string& stage) {
    std::vector<std::pair<int, int>> figures;
    for (size_t at = shown.find(stage + ": "); at != std::string::npos;
         at = shown.find(stage + ": ", at + 1)) {
        int done = -1, total = -1;
        if (std::sscanf(shown.c_str() + at + stage.size() + 2, "%d/%d entries", &done, &total) == 2)
            figures.emplace_back(done, total);
    }
    return figures;
}

}  // namespace

// Ctrl-C or TERM while the archive is being written: no archive and no
// temporary file. The progress line counts the listed entries while pack
// compares (not the records passed over), and goes on while it writes.
TEST_F(CliPack, AnInterruptedPackLeavesNothingAndItsProgressLineIsTrue) {
    const int probe = posix_openpt(O_RDWR | O_NOCTTY);
    if (probe < 0) GTEST_SKIP() << "no pseudo-terminal can be made here: " << std::strerror(errno);
    close(probe);
    fixture::Archive a;
    // Packed at the fastest level: the member made anew is too.
    a.AddEntry("sound.big.h4d", fixture::GzipMember("small", fixture::Compression::kFastest));
    a.AddEntry("bink.intro.h4d", "video");
    a.AddEntry("sound.passed.h4d", "its own data").extra = "L3 bytes";
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    // More new bytes than pack holds: they are packed again as the archive is written.
    fixture::WriteFileBytes(tree + "/sound/big.mp3", fixture::Noise(70 << 20, 3));
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        OnTerminal pack({"pack", base, tree, "-o", packed}, dir.File("out.txt"));
        ASSERT_TRUE(pack.Started());
        ASSERT_TRUE(pack.WaitFor("writing: ")) << pack.shown;
        kill(pack.Pid(), sig);
        EXPECT_EQ(pack.Wait(), 128 + sig) << pack.shown;
        EXPECT_TRUE(Contains(pack.shown, "interrupted; nothing was written")) << pack.shown;
        EXPECT_FALSE(fs::exists(packed));
        EXPECT_EQ(cli::TemporaryFiles(dir.Path()), 0);
        const auto comparing = ProgressFigures(pack.shown, "comparing");
        ASSERT_FALSE(comparing.empty()) << pack.shown;
        for (const auto& [done, total] : comparing) {
            EXPECT_EQ(total, 2) << pack.shown;
            EXPECT_LE(done, total) << pack.shown;
        }
        for (const auto& [done, total] : ProgressFigures(pack.shown, "writing"))
            EXPECT_EQ(total, 3) << pack.shown;
    }
}

TEST_F(CliPack, AFullDiskLeavesNoArchiveAndNoTemporaryFile) {
    fixture::Archive a;
    a.AddEntry("bink.intro.h4d", "video");
    fixture::WriteFileBytes(base, a.Bytes());
    Extract();
    fixture::WriteFileBytes(tree + "/bink/intro.bik", fixture::Noise(1 << 20, 5));
    cli::SmallDisk disk(dir.File("disk"));
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system: " << disk.Why();
    const std::string output = dir.File("disk/new.h4r");
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "a temporary name" : "no name");
        cli::RunOptions how;
        how.namedPendingFiles = named;
        const cli::Result r = RunCli({"pack", base, tree, "-o", output}, how);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, output + ": cannot write: No space left on device; nothing "
                                             "written"))
            << r.err;
        EXPECT_EQ(fixture::FileNamesIn(dir.File("disk")), std::vector<std::string>{});
    }
}
#endif
