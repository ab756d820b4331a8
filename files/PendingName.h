// The temporary name a pending file has until it is complete, where it has
// one: ".h4rx-<process>-<number>.tmp" beside its target. One process's
// pending files differ in the number; a clash tries the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

std::string PendingName(uint64_t process, uint64_t number);
// Whether a file name has the pattern of PendingName.
bool IsPendingName(const std::string& name);
// The process a name of that pattern names; none for any other name.
std::optional<uint64_t> PendingProcessOf(const std::string& name);
