// Win32 backend of the operating system's file calls: CreateFileA and friends.
#include <windows.h>

#include "files/OsFile.h"

namespace {

HANDLE AsHandle(OsHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// To be called straight after the failed call, since a later system call may replace the code.
int32_t LastError() {
    return static_cast<int32_t>(GetLastError());
}

// Sharing leaves out FILE_SHARE_DELETE, so while the handle is open other programs can read and
// write the file but not delete or rename it. As in the POSIX backend, handle is set only on
// success.
int32_t Open(const std::string& path, DWORD access, DWORD disposition, OsHandle& handle) {
    const HANDLE h = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError();
    handle = reinterpret_cast<OsHandle>(h);
    return 0;
}

}  // namespace

int32_t OsOpenForReading(const std::string& path, OsHandle& handle) {
    // Read access only: a read-only archive, or one the game holds open, still opens.
    return Open(path, GENERIC_READ, OPEN_EXISTING, handle);
}

int32_t OsCreateForWriting(const std::string& path, OsHandle& handle) {
    return Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, handle);
}

int32_t OsCreateNew(const std::string& path, OsHandle& handle) {
    // CREATE_NEW tests for the name and creates the file in one step; a taken name fails with
    // ERROR_FILE_EXISTS, which IsNameTakenCode recognises.
    return Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, handle);
}

bool IsNameTakenCode(int32_t code) {
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
}

bool IsMissingFolderCode(int32_t code) {
    // ERROR_FILE_NOT_FOUND is not included: it reports a missing last name, not a missing folder
    // before it.
    return code == ERROR_PATH_NOT_FOUND;
}

bool IsRefusedPlaceCode(int32_t code) {
    return code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT || code == ERROR_DISK_FULL ||
           code == ERROR_HANDLE_DISK_FULL;
}

int32_t OsSeek(OsHandle handle, int64_t position) {
    LARGE_INTEGER to;
    to.QuadPart = position;
    return SetFilePointerEx(AsHandle(handle), to, nullptr, FILE_BEGIN) ? 0 : LastError();
}

int32_t OsRead(OsHandle handle, void* into, uint32_t count, uint32_t& got) {
    got = 0;
    auto* bytes = static_cast<char*>(into);
    while (got < count) {
        DWORD n = 0;
        // With no OVERLAPPED given, the read starts at the handle's own position and moves it on,
        // so each turn continues where the last one stopped.
        if (!ReadFile(AsHandle(handle), bytes + got, count - got, &n, nullptr)) return LastError();
        if (n == 0) break;  // end of file
        got += n;
    }
    return 0;
}

// On a synchronous handle ReadFile moves the handle's position even when an OVERLAPPED names the
// place, so an OsRead that follows needs an OsSeek first.
int32_t OsReadAt(OsHandle handle, int64_t position, void* into, uint32_t count, uint32_t& got) {
    got = 0;
    auto* bytes = static_cast<char*>(into);
    while (got < count) {
        // A synchronous handle reads at the position the OVERLAPPED names.
        OVERLAPPED at{};
        const uint64_t from = static_cast<uint64_t>(position) + got;
        // The offset goes in as two 32-bit halves: 5,000,000,000 becomes OffsetHigh 1 and Offset
        // 705,032,704.
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        DWORD n = 0;
        if (!ReadFile(AsHandle(handle), bytes + got, count - got, &n, &at)) {
            // A read with an OVERLAPPED that starts at or past the end fails with this code
            // instead of returning zero bytes. It is a normal end here: the result is 0 and got is
            // short.
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return LastError();
        }
        if (n == 0) break;  // end of file
        got += n;
    }
    return 0;
}

int32_t OsWrite(OsHandle handle, const void* from, uint32_t count) {
    // WriteFile requires a place for the count when no OVERLAPPED is given.
    DWORD n = 0;
    return WriteFile(AsHandle(handle), from, count, &n, nullptr) ? 0 : LastError();
}

int32_t OsSize(OsHandle handle, int64_t& size) {
    LARGE_INTEGER s;
    if (!GetFileSizeEx(AsHandle(handle), &s)) return LastError();
    size = s.QuadPart;
    return 0;
}

int32_t OsCheckReadsAnywhere(OsHandle handle) {
    // Pipes, sockets and consoles have other file types and get the code for a device that cannot
    // seek.
    return GetFileType(AsHandle(handle)) == FILE_TYPE_DISK ? 0 : ERROR_SEEK_ON_DEVICE;
}

int32_t OsClose(OsHandle handle) {
    return CloseHandle(AsHandle(handle)) ? 0 : LastError();
}

int32_t OsErase(const std::string& path) {
    return DeleteFileA(path.c_str()) ? 0 : LastError();
}

std::string OsErrorText(int32_t code) {
    char text[512] = "";
    // Some system messages hold placeholders such as %1; IGNORE_INSERTS keeps them as text, since
    // no arguments are passed for them.
    const DWORD n =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    // When no text is found n is 0 and the result is empty, which IoError's message then leaves
    // out. System messages end in a line break, trimmed below so that more text can follow.
    std::string s(text, n);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}
