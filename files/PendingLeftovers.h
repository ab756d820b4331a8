// The pending files a run left behind when it ended without removing them:
// killed (SIGKILL, a console closed on Windows), or its system gone down.
// A pending file is such a leftover when the process its name gives is no
// longer running. A process id the system has since handed to another
// process counts as running, so that a leftover may stay but a file a live
// run is writing never goes; runs in another process-id namespace (another
// container on Linux) are not told apart from ended ones.
#pragma once

#include <functional>
#include <string>

// Whether a file name is a pending file's whose process has ended.
bool IsLeftPending(const std::string& name);

// Removes the files of the folder that IsLeftPending names, except those
// spare (given a name as it stands in the folder) keeps. Returns how many
// went; a folder that cannot be read, or a file that cannot be removed, is
// passed over.
int RemoveLeftPending(const std::string& folder,
                      const std::function<bool(const std::string& name)>& spare);
