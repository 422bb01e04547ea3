// An output file written whole or not at all: the text goes to a temporary
// file in the same folder, which is renamed over the target only when all of
// it was written. A link is followed to the file it names; a device or a pipe
// (/dev/null, /dev/stdout) is written as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

class TAtomicFile {
public:
    // Creates the temporary file beside `path`. Throws TKvError naming the file.
    explicit TAtomicFile(std::string path);
    // Removes the temporary file unless Commit succeeded.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Appends text. Throws TKvError naming the file.
    void Write(std::string_view text);
    // Flushes to the disk and renames the file into place. Throws TKvError
    // naming the file; the target is then unchanged.
    void Commit();

private:
    [[noreturn]] void Fail(int error);
    std::string Path, Target, TempPath;  // as given, the file renamed over, the temporary
    int Fd = -1;
    std::size_t Offset = 0;  // bytes written so far
};

// Writes `content` to `path` as one TAtomicFile, so that a failure never
// leaves a half-written file. Throws TKvError with a message naming the file.
void WriteFileAtomic(const std::string& path, const std::string& content);

}  // namespace kv
