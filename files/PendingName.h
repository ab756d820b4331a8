// The temporary name a pending file has until it is complete, where it has
// one: ".h4rx-<process>-<number>.tmp" beside its target. One process's
// pending files differ in the number; a clash tries the next.
#pragma once

#include <cstdint>
#include <string>

std::string PendingName(uint64_t process, uint64_t number);
// Whether a file name has the pattern of PendingName.
bool IsPendingName(const std::string& name);
