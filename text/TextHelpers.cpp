/*
 * Small helpers that format numbers, pad and trim text, and cut paths into folders. Each returns a
 * new string and leaves its arguments alone. Several build on one another: PadLeft on RepeatChar
 * and TakeLast, WithTrailingBackslash on TrimTrailingChar. Lengths and positions count bytes, not
 * characters of a multi-byte encoding.
 */
#include "text/TextHelpers.h"

std::string FormatPlain(int32_t value) {
    return std::to_string(value);
}

std::string FormatCount(int32_t count, const char* one, const char* many) {
    // Only exactly 1 takes the singular; 0 and negative counts take many.
    return FormatPlain(count) + " " + (count == 1 ? one : many);
}

std::string FormatHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Unsigned, so that the shift gives an index from 0 to 15 for high bytes too: 0xE9 becomes
        // "e9".
        const auto b = static_cast<uint8_t>(c);
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

std::string FormatGrouped(int64_t value) {
    std::string text = std::to_string(value);
    const bool negative = !text.empty() && text[0] == '-';
    // Without its sign, "-123" has three digits and gets no comma; with it, the result would be
    // "-,123".
    if (negative) text.erase(0, 1);
    // Insert from the right so earlier insertions do not move later positions.
    for (size_t digitsRight = 3; digitsRight < text.size(); digitsRight += 4) {
        // The step of 4 counts three digits and the comma just added: 1234567 becomes "1234,567",
        // then "1,234,567".
        text.insert(text.size() - digitsRight, 1, ',');
    }
    return negative ? "-" + text : text;
}

std::string RepeatChar(char fill, uint16_t count) {
    return std::string(count, fill);
}

std::string PadLeft(const std::string& text, char fill, uint16_t width) {
    // Padding by the full width and keeping the end turns "7" into "007" at width 3, and also cuts
    // "12345" to "345".
    return TakeLast(RepeatChar(fill, width) + text, static_cast<uint8_t>(width));
}

std::string TrimLeadingChar(const std::string& text, char c) {
    const size_t first = text.find_first_not_of(c);
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimTrailingChar(const std::string& text, char c) {
    const size_t last = text.find_last_not_of(c);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string DropFirst(const std::string& text, int32_t n) {
    if (n <= 0) return text;
    // substr throws when it starts past the end, so a larger n is answered with an empty string
    // first.
    if (static_cast<size_t>(n) > text.size()) return {};
    return text.substr(static_cast<size_t>(n));
}

std::string DropLast(const std::string& text, int32_t n) {
    if (n <= 0) return text;
    // Without this check the unsigned subtraction below would wrap around and keep the whole text.
    if (static_cast<size_t>(n) > text.size()) return {};
    return text.substr(0, text.size() - static_cast<size_t>(n));
}

std::string TakeFirst(const std::string& text, uint8_t n) {
    return text.substr(0, n);
}

std::string TakeLast(const std::string& text, uint8_t n) {
    return n >= text.size() ? text : text.substr(text.size() - n);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string FolderPartOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\:");
    // The separator stays in the result, and a colon counts as one: "C:file" gives "C:". A forward
    // slash does not.
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string WithTrailingBackslash(const std::string& path) {
    // A run of trailing backslashes shrinks to one, and an empty path becomes a single backslash.
    return TrimTrailingChar(path, '\\') + "\\";
}

std::string ProgramFolderOf(const std::string& programPath) {
    // Exactly as the system reports it: folding the letters or cutting long
    // names would name a folder that does not exist (an en dash, Cyrillic in
    // code page 1251, a name of more than 48 characters, a UNC path).
    const size_t cut = programPath.find_last_of("\\/");
    // Here a forward slash ends the folder too, but a colon does not, so "C:app" gives an empty
    // string.
    return cut == std::string::npos ? std::string() : programPath.substr(0, cut + 1);
}
