// Where an output file is written.
//
// Every file the program writes goes through a temporary file in the target's
// folder that is renamed over the target, so that a failure never leaves half
// a file. Renaming is right only for a regular file: a symbolic link would be
// replaced by a file of its own, and a device (/dev/null, /dev/stdout) or a
// named pipe by a regular file, which as root breaks the system.
#pragma once

#include <string>

namespace kv {

struct TOutputTarget {
    // The file to write: a symbolic link to a regular file is followed to it.
    std::string Path;
    // The target exists and is not a regular file (a device, a pipe, a
    // folder): it is opened and written as it is, never replaced.
    bool InPlace = false;
};

TOutputTarget ResolveOutputTarget(const std::string& path);

}  // namespace kv
