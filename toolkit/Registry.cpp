#include "toolkit/Registry.h"

#include <vector>

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    CloseKey();
    const std::string path = !key.empty() && key[0] == '\\' ? key.substr(1) : key;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(RootKey, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &opened) !=
        ERROR_SUCCESS)
        return false;
    current_ = opened;
    return true;
}

std::string TRegistry::ReadString(const std::string& name) {
    DWORD type = 0;
    DWORD size = 0;
    if (!current_ ||
        RegQueryValueExA(current_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException("Invalid data type for '" + name + "'");
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(current_, name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return {};
    return std::string(data.data());  // up to the first NUL, as text
}

TRegDataType TRegistry::GetDataType(const std::string& name) {
    DWORD type = 0;
    if (!current_ ||
        RegQueryValueExA(current_, name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return TRegDataType::rdUnknown;
    switch (type) {
        case REG_SZ:
            return TRegDataType::rdString;
        case REG_EXPAND_SZ:
            return TRegDataType::rdExpandString;
        case REG_DWORD:
            return TRegDataType::rdInteger;
        case REG_BINARY:
            return TRegDataType::rdBinary;
        default:
            return TRegDataType::rdUnknown;
    }
}

void TRegistry::CloseKey() {
    if (current_) RegCloseKey(current_);
    current_ = nullptr;
}
