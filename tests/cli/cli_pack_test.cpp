// pack as a modder runs it: extract, edit, pack. An unedited tree gives the
// base back; an edited file gets new stored bytes behind the headers it had;
// every record keeps its fields; what pack cannot place is kept and reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliFixtures.h"
#include "CliRunner.h"
#include "PackSnapshot.h"
#include "files/PendingName.h"
#include "gzip/GzipStream.h"
#include "testsupport/DemoArchive.h"
#include "testsupport/OddNames.h"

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
    EXPECT_TRUE(Contains(r.err, "1 entry unchanged, 5 changed, 0 added")) << r.err;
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
