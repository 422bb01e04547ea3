#include "cli/outfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/error.h"
#include "calc/outputpath.h"

namespace kv {

TAtomicFile::TAtomicFile(std::string path) : Path(std::move(path))
{
    namespace fs = std::filesystem;
    const TOutputTarget resolved = ResolveOutputTarget(Path);
    if (resolved.InPlace) {  // a device or a pipe is written, never replaced
        Fd = ::open(Path.c_str(), O_WRONLY | O_CLOEXEC);
        if (Fd < 0) Fail(errno);
        return;
    }
    Target = resolved.Path;
    const fs::path target(Target);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    TempPath = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    Fd = mkstemp(TempPath.data());
    if (Fd < 0) {
        const int error = errno;
        TempPath.clear();
        Fail(error);
    }
}

TAtomicFile::~TAtomicFile()
{
    if (Fd >= 0) ::close(Fd);
    if (!TempPath.empty()) ::unlink(TempPath.c_str());
}

void TAtomicFile::Fail(int error)
{
    throw TKvError("Datoteka \"" + Path + "\" ne može se zapisati: " + std::strerror(error));
}

void TAtomicFile::Write(std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(Fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // Start writing this piece to the disk now, while the next one is made,
    // so that the flush in Commit finds little left to wait for. Only a
    // hint: Commit's fsync still reports any failure. A device or a pipe
    // written in place has nothing to flush.
    if (!TempPath.empty())
        ::sync_file_range(Fd, static_cast<off64_t>(Offset), static_cast<off64_t>(text.size()), SYNC_FILE_RANGE_WRITE);
    Offset += text.size();
}

void TAtomicFile::Commit()
{
    if (TempPath.empty()) {  // written in place
        const int closed = ::close(Fd);
        Fd = -1;
        if (closed != 0) Fail(errno);
        return;
    }
    const mode_t mask = ::umask(0);  // mkstemp makes 0600; give the file the usual mode
    ::umask(mask);
    if (::fchmod(Fd, 0666 & ~mask) != 0 || ::fsync(Fd) != 0) Fail(errno);
    const int closed = ::close(Fd);
    Fd = -1;
    if (closed != 0) Fail(errno);
    if (::rename(TempPath.c_str(), Target.c_str()) != 0) Fail(errno);
    TempPath.clear();
}

void WriteFileAtomic(const std::string& path, const std::string& content)
{
    TAtomicFile file(path);
    file.Write(content);
    file.Commit();
}

}  // namespace kv
