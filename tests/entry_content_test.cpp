// An entry's content, as every command takes it: the range less the type's
// header, inflated where the type is stored as gzip and the caller unpacks,
// the same whether the caller read the stored bytes or the decoder did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "archive/EntryContent.h"
#include "archive/EntryTypes.h"
#include "testsupport/ArchiveWriter.h"
#include "testsupport/FileBytes.h"
#include "testsupport/GzipMaker.h"
#include "testsupport/SampleContent.h"
#include "testsupport/TempFolder.h"
#include "text/CaseFold.h"

namespace {

// The bytes given, collected.
struct Collect : StringSink {
    Collect() : StringSink(text) {}
    std::string text;
};

const std::string kHeader(16, 'H');

struct Decoded {
    ContentOutcome outcome;
    std::string content;
};

// Decodes the entry both ways: the decoder reading its stored bytes, and
// handed them by the caller; both must agree.
Decoded DecodeBothWays(const ArchiveFile& file, const IndexEntry& entry, bool unpack) {
    const ContentPlan plan = ContentOf(entry, unpack);
    ContentDecoder decoder(file);
    Collect read;
    const ContentOutcome outcome = decoder.Decode(plan, read);
    if (plan.HeldWhole()) {
        SharedStored stored;
        EntryReader reader;
        EXPECT_EQ(reader.Share(file, plan.range, stored), EntryReader::Outcome::Read);
        Collect handed;
        const std::span<const uint8_t> bytes = stored.Bytes();
        EXPECT_EQ(decoder.Decode(plan, handed, &bytes), outcome);
        EXPECT_EQ(handed.text, read.text);
    }
    return {outcome, read.text};
}

TEST(EntryContent, TakesTheTypesHeaderAndGzipIntoAccount) {
    const std::string damaged = [] {
        std::string member = fixture::GzipMember("checked");
        member[member.size() - 8] ^= 0x55;  // the CRC-32
        return member;
    }();
    fixture::Archive a;
    a.AddEntry("sound.a.h4d", fixture::GzipMember("theme"));
    a.AddEntry("Bink.b.h4d", "bink bytes");
    a.AddEntry("game_maps.c.h4d", kHeader + "map");
    a.AddEntry("bitmap_raw.d.h4d", kHeader + fixture::GzipMember("pixels"));
    a.AddEntry("strings.e.h4d", "not gzip");
    a.AddEntry("sound.f.h4d", damaged);
    a.AddEntry("game_maps.short.h4d", "only ten..");
    a.AddEntry("font.empty.h4d", "");
    TempFolder dir;
    fixture::WriteFileBytes(dir.File("a.h4r"), a.Bytes());
    ArchiveFile file(dir.File("a.h4r"));
    const ArchiveIndex index = LoadIndex(file);

    const struct {
        const char* name;
        bool unpack;
        ContentOutcome outcome;
        std::string content;  // checked where the outcome is Done
    } cases[] = {
        {"sound.a.h4d", true, ContentOutcome::Done, "theme"},
        {"sound.a.h4d", false, ContentOutcome::Done, fixture::GzipMember("theme")},
        {"Bink.b.h4d", true, ContentOutcome::Done, "bink bytes"},
        {"game_maps.c.h4d", true, ContentOutcome::Done, "map"},
        {"bitmap_raw.d.h4d", true, ContentOutcome::Done, "pixels"},
        {"bitmap_raw.d.h4d", false, ContentOutcome::Done, fixture::GzipMember("pixels")},
        {"strings.e.h4d", true, ContentOutcome::NotGzip, ""},
        {"sound.f.h4d", true, ContentOutcome::Damaged, ""},
        {"game_maps.short.h4d", true, ContentOutcome::Done, ""},
        {"font.empty.h4d", true, ContentOutcome::NotGzip, ""},
    };
    ASSERT_EQ(index.entries.size(), 8u);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.unpack ? " unpacked" : " as stored"));
        const IndexEntry* entry = nullptr;
        for (const IndexEntry& e : index.entries)
            if (e.name == c.name) entry = &e;
        ASSERT_NE(entry, nullptr);
        const Decoded d = DecodeBothWays(file, *entry, c.unpack);
        EXPECT_EQ(d.outcome, c.outcome);
        if (c.outcome == ContentOutcome::Done) {
            EXPECT_EQ(d.content, c.content);
        }
        // Data that is no gzip data gives nothing: its stored bytes stand in.
        if (c.outcome == ContentOutcome::NotGzip) {
            EXPECT_EQ(d.content, "");
            EXPECT_EQ(DecodeBothWays(file, *entry, false).content,
                      a.payloads[static_cast<size_t>(entry->record - 1)]);
        }
    }
}

TEST(EntryContent, AnEntryTooLargeToHoldWholeIsStreamedToTheSameContent) {
    // Noise does not compress: the stored member is larger than what travels whole.
    const std::string content =
        fixture::Noise(WholeInflater::kWholeLimit + (1u << 20), 7) + "the end";
    fixture::Archive a;
    a.AddEntry("sound.big.h4d", fixture::GzipMember(content, fixture::Compression::kFastest));
    TempFolder dir;
    fixture::WriteFileBytes(dir.File("a.h4r"), a.Bytes());
    ArchiveFile file(dir.File("a.h4r"));
    const ArchiveIndex index = LoadIndex(file);
    const ContentPlan plan = ContentOf(index.entries.at(0), true);
    ASSERT_FALSE(plan.HeldWhole());
    const Decoded d = DecodeBothWays(file, index.entries.at(0), true);
    EXPECT_EQ(d.outcome, ContentOutcome::Done);
    EXPECT_TRUE(d.content == content) << "the streamed content differs";
}

// Types are found by a table placed by length and end letters: every known
// name finds its own facts, in any case; a name that shares a known one's
// length and ends, or is one with a letter more or less, finds none.
TEST(EntryTypes, EveryKnownNameAndNoOtherFindsItsFacts) {
    const EntryType& unknown = EntryTypeFacts("no_such_type");
    EXPECT_EQ(unknown.extension, nullptr);
    EXPECT_TRUE(unknown.storedAsGzip);
    EXPECT_EQ(unknown.headerBytes, 0);
    for (const EntryType& type : KnownEntryTypes()) {
        const std::string name = type.name;
        SCOPED_TRACE(name);
        const std::string upper = UpperFold(name);
        EXPECT_EQ(&EntryTypeFacts(name), &type);
        EXPECT_EQ(&EntryTypeFactsOfName(name), &type);
        EXPECT_EQ(&EntryTypeFactsOfName(upper + ".a.h4d"), &type);
        std::string middle = name;
        middle[name.size() / 2] = '#';
        const std::string others[] = {middle, name + "s", name.substr(1),
                                      name.substr(0, name.size() - 1)};
        for (const std::string& other : others) {
            EXPECT_EQ(&EntryTypeFacts(other), &unknown) << other;
            EXPECT_EQ(&EntryTypeFactsOfName(other + ".a.h4d"), &unknown) << other;
        }
    }
    const std::string names[] = {"", ".sound.h4d", "sound_", std::string(300, 's')};
    for (const std::string& name : names) EXPECT_EQ(&EntryTypeFactsOfName(name), &unknown) << name;
    EXPECT_EQ(&EntryTypeFacts(""), &unknown);
}

}  // namespace
