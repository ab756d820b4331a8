// Reads the registry: set the root key, open a key read-only without
// creating it, read a value as text, close the key. A key path that begins
// with "\" starts at the root key. Keys are read through the 32-bit view in
// every build: the 64-bit build then reads what the 32-bit program reads on
// 64-bit Windows, where a 32-bit game registers itself.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds of value that a read tells apart.
enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
public:
    TRegistry() = default;
    ~TRegistry() { CloseKey(); }
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;

    // True when the key exists and could be opened for reading.
    bool OpenKeyReadOnly(const std::string& key);
    // The value as text; a missing value reads as empty text; a value that is
    // not text raises ERegistryException. The empty name reads the default value.
    std::string ReadString(const std::string& name);
    // The kind of the value; rdUnknown when it is missing or of another kind.
    TRegDataType GetDataType(const std::string& name);
    void CloseKey();

private:
    HKEY current_ = nullptr;
};
