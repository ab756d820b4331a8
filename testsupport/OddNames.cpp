#include "testsupport/OddNames.h"

#include "testsupport/ArchiveWriter.h"
#include "testsupport/GzipMaker.h"

namespace demo {

std::string OddNamesArchive() {
    fixture::Archive a;
    auto text = [](const std::string& name) { return "content of " + name + "\r\n"; };
    // Packed as the demo packs its entries.
    auto gzip = [](const std::string& data) {
        return fixture::GzipMember(data, fixture::Compression::kSmallest);
    };
    auto gz = [&](const std::string& name) { a.AddEntry(name, gzip(text(name))); };
    auto raw = [&](const std::string& name) { a.AddEntry(name, text(name)); };

    // Letter case: the first spelling of a folder or a file is the one that stays.
    raw("Bink.caps.h4d");
    raw("bink.intro.h4d");
    raw("BINK.Intro.h4d");  // the same file as the one before: skipped
    gz("sound.Music.a.h4d");
    gz("SOUND.music.B.h4d");
    gz("sound.caf\xE9.h4d");
    gz("sound.CAF\xC9.h4d");  // the same file to Windows
    gz("sound.music.dup.h4d");
    a.AddEntry("sound.music.dup.h4d", gzip("a second entry of the same name"));
    // Empty parts, one part, deep names, trailing blanks and dots.
    gz("strings");
    gz("a..b");
    gz("sound..h4d");
    gz("table.x.y.z.w.h4d");
    gz("strings.a.b .");
    gz("x .a.b");
    gz(".hidden.h4d");
    // Separators inside a part: a folder that does not exist yet, then does.
    raw("bink.a\\b.h4d");
    raw("bink.a.c.h4d");
    raw("bink.a\\d.h4d");
    raw("bink.x\\\\y.h4d");
    raw("bink.p/q.h4d");
    // Names that would leave the folder, name a device or a stream, or that Windows refuses.
    raw("..\\..\\evil.h4d");
    raw("bink...\\..\\evil");
    raw("sound.C:\\evil.h4d");
    raw("bink.CON.h4d");
    raw("bink.x:stream.h4d");
    raw("bink.what?.h4d");
    raw("bink.star*.h4d");
    raw("bink.tab\tname.h4d");
    // A NUL byte, which Windows' calls end a name at, and a path longer than
    // Windows makes (wherever the folder is, within reason).
    raw(std::string("bink.nul\0name.h4d", 17));
    raw("bink." + std::string(300, 'L') + ".h4d");
    // Data: not gzip, empty, a member with bytes after it, headers of 16 bytes.
    a.AddEntry("sound.notgzip.h4d", "plain bytes where gzip belongs");
    a.AddEntry("sound.zero.h4d", "");
    a.AddEntry("sound.tail.h4d", gzip("member") + "trailing bytes");
    a.AddEntry("strings.two.h4d", gzip("first member ") + gzip("second member"));
    a.AddEntry("game_maps.short.h4d", "0123456789");
    a.AddEntry("bitmap_raw.pic.h4d", std::string(16, 'H') + gzip("pixels"));
    a.AddEntry("game_maps.map.h4d", std::string(16, 'H') + "the map");
    a.AddRecord("sound.passed.over.h4d", 0, 0).extra = "not listed";
    return a.Bytes();
}

}  // namespace demo
