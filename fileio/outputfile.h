// Every file the program writes (project files, Word and PDF reports,
// drawings, the command line's outputs) is written through TOutputFile, so
// that a failure never leaves half a file and a target is never turned into
// something it was not.
//
// Where the bytes go, by what the path names:
// - one of the process's own descriptors (/dev/stdout, /dev/stderr,
//   /dev/fd/N, /proc/self/fd/N): that descriptor, as it is (a file opened for
//   appending is appended to); nothing is replaced, and a closed descriptor
//   is an error rather than a new file;
// - a symbolic link: what it names, the link kept; a dangling link creates
//   the file it names;
// - a device, a pipe or a FIFO: written in place;
// - a folder: an error;
// - a regular file or no file yet: a temporary file in the same folder that
//   takes the target's place only when everything was written and flushed to
//   the disk. The temporary has no name (O_TMPFILE) where the file system
//   allows it, so nothing is left behind whatever ends the program; a named
//   one (".<name>.XXXXXX", shortened so that a 255-byte target name still
//   fits) is removed on SIGINT, SIGTERM and SIGHUP.
// A replaced file keeps its mode, and its owner and group where the process
// may set them; a new file gets 0666 less the umask.
//
// Every failure is one TKvError worded in one place:
//   Datoteka "<path>" ne može se spremiti: <the cause in Croatian>.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/error.h"

class QIODevice;

namespace kv {

struct TOutputOptions {
    // Use an unnamed temporary file where the file system has them; false
    // always names it (the way of file systems without them).
    bool Unnamed = true;
};

class TOutputFile {
public:
    // Opens the target of `path` (file name bytes as the system takes them).
    // Throws TKvError when it cannot be written: the target is then untouched.
    explicit TOutputFile(std::string path, TOutputOptions options = {});
    explicit TOutputFile(const QString& path, TOutputOptions options = {});
    // Without Commit, the target stays as it was and no temporary remains.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // The device the content is written to, open for writing. A write that
    // fails returns -1 and is remembered: Failed() and Failure() tell why.
    QIODevice& Device();
    // Appends bytes; throws TKvError when they cannot be written.
    void Write(std::string_view bytes);
    void Write(const QByteArray& bytes) { Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))); }
    void Write(const char* text) { Write(std::string_view(text)); }

    // Everything short of putting the file in place: the rest written, mode
    // and owner set, flushed to the disk. Throws TKvError. Files meant to
    // appear together are all finished first, then all committed.
    void Finish();
    // Finish, then the file takes the target's place. Throws TKvError; the
    // target is then as it was.
    void Commit();

    // Whether a write failed, and the error that says why.
    bool Failed() const;
    TKvError Failure() const;
    // The error of this file with another cause (e.g. a document that could
    // not be composed).
    TKvError Failure(const std::string& cause) const;

    const std::string& Path() const;

private:
    struct TState;
    std::unique_ptr<TState> State;
    friend void CommitTogether(const std::vector<TOutputFile*>& files);
};

// Files that belong together (the drawings of one calculation) put in place
// as one: each is finished first; then every old target gets a second,
// hidden name, and the files take their targets' places one by one. An
// error, or SIGINT, SIGTERM or SIGHUP, before the last has its place puts
// every target back as it was (an old file back, a new one removed); after
// it, the hidden names go. Throws TKvError.
void CommitTogether(const std::vector<TOutputFile*>& files);

// A named temporary file for a library that writes only by file name (the
// workbook's), to be read back and written to `target` through TOutputFile:
// empty, hidden beside the target as TOutputFile's own temporaries are, or in
// the system's temporary folder ($TMPDIR when it is a folder, else /tmp) for
// a target that is no regular file (a descriptor, a device). Removed when it
// goes, and on SIGINT, SIGTERM and SIGHUP. Every failure is a TKvError with
// the message of `target`.
class TScratchFile {
public:
    explicit TScratchFile(const std::string& target);
    ~TScratchFile();
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    const std::string& Path() const { return Name; }
    // The folder it is in, for the library's own temporaries.
    std::string Folder() const;
    // What the library wrote.
    std::string Read() const;

private:
    struct TCleanup;
    std::string Target, Name;
    std::unique_ptr<TCleanup> Cleanup;
};

// Standard input, output or error closed when the program starts: the
// descriptor is taken by /dev/null opened the wrong way round (writes and
// reads fail as on a closed one), so that nothing the program opens later
// (the toolkit's own descriptors) gets its number and is written to as the
// standard output. Call first thing in main; the descriptor still counts as
// closed to TOutputFile ("standardni izlaz je zatvoren").
void HoldClosedStandardDescriptors();
// Whether descriptor `fd` is closed, or was when the program started.
bool IsClosedDescriptor(int fd);

// For tests of what a signal leaves: `hook` is called at named points of the
// writer, where a test may raise the signal: "made" (a name has just been
// made and listed for its undo: a temporary, the hidden name of an old file,
// a new target of CommitTogether), "placed" (a file of
// CommitTogether has taken its target's place), "kept" (all of them have).
void SetOutputTestHook(void (*hook)(std::string_view point));

// Writes `bytes` to `path` as one TOutputFile. Throws TKvError.
void WriteOutputFile(const std::string& path, std::string_view bytes);
void WriteOutputFile(const QString& path, const QByteArray& bytes);

// The cause of a system error `error` (an errno value) in Croatian, as the
// messages of file errors give it: "na disku nema mjesta".
std::string SystemErrorText(int error);

}  // namespace kv
