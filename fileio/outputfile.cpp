#include "fileio/outputfile.h"

#include <QFile>
#include <QIODevice>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <locale.h>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/error.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// --- What a signal undoes -------------------------------------------------

// On SIGINT, SIGTERM and SIGHUP the handler undoes what is listed here
// before the signal takes its course: it removes the named temporaries, and
// puts back the old files of a set of outputs that was being put in place
// (CommitTogether). A name is listed before it exists, with these signals held
// back in the thread that makes it, so that no moment has the name without
// its undo.
//
// The handler may run on any thread at any moment: it reads fixed slots
// without a lock and calls only unlink and rename. A slot being filled
// (ssCreating) belongs to a thread that holds the signals back, so a handler
// on another thread waits the one system call until it is filled.
enum TSlotState : int { ssFree, ssCreating, ssListed };
enum TUndo : int {
    udRemove,         // unlink Path
    udRestore,        // Path replaced in a set: while the set is armed, Backup goes back to Path; Backup is removed
    udRemoveIfArmed,  // Path new in a set: removed while the set is armed
};
struct TCleanupSlot {
    std::atomic<int> State{ssFree};
    TUndo Undo = udRemove;
    int Set = -1;
    char Path[PATH_MAX];
    char Backup[PATH_MAX];
};
std::array<TCleanupSlot, 64> gCleanup;
// A set is armed while its files are put in place; disarming it (one store)
// keeps them all.
enum TSetState : int { stFree, stArmed, stDisarming, stKept };
std::array<std::atomic<int>, 8> gSets{};
// Set by the handler before it undoes anything: a name is no longer made,
// a set no longer kept.
std::atomic<bool> gEnding{false};
constexpr std::array<int, 3> kCleanupSignals{SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[kCleanupSignals.size()];
void (*gTestHook)(std::string_view) = nullptr;

void TestHook(std::string_view point)
{
    if (gTestHook) gTestHook(point);
}

void UndoOnSignal(int signal, siginfo_t* info, void* context)
{
    const int saved = errno;
    gEnding.store(true);
    for (TCleanupSlot& slot : gCleanup) {
        int state = slot.State.load();
        while (state == ssCreating) state = slot.State.load();
        if (state != ssListed) continue;
        bool armed = false;
        if (slot.Undo != udRemove) {
            int set = gSets[static_cast<std::size_t>(slot.Set)].load();
            while (set == stDisarming) set = gSets[static_cast<std::size_t>(slot.Set)].load();
            armed = set == stArmed;
        }
        switch (slot.Undo) {
        case udRemove:
            ::unlink(slot.Path);
            break;
        case udRestore:
            if (armed) ::rename(slot.Backup, slot.Path);
            ::unlink(slot.Backup);  // still there when it was a second link of the file at Path
            break;
        case udRemoveIfArmed:
            if (armed) ::unlink(slot.Path);
            break;
        }
    }
    errno = saved;
    for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
        if (kCleanupSignals[i] != signal) continue;
        const struct sigaction& previous = gPrevious[i];
        if (previous.sa_flags & SA_SIGINFO) {
            if (previous.sa_sigaction) previous.sa_sigaction(signal, info, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
        } else {
            // The default action (end the process), now that nothing is
            // left behind: the signal is held back until the handler returns.
            ::sigaction(signal, &previous, nullptr);
            ::raise(signal);
            return;
        }
    }
    gEnding.store(false);  // a handler before ours let the program go on
}

void InstallCleanup()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < kCleanupSignals.size(); ++i) {
            struct sigaction action{};
            ::sigaction(kCleanupSignals[i], nullptr, &gPrevious[i]);
            if (!(gPrevious[i].sa_flags & SA_SIGINFO) && gPrevious[i].sa_handler == SIG_IGN) continue;
            action.sa_sigaction = UndoOnSignal;
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&action.sa_mask);
            for (const int held : kCleanupSignals) sigaddset(&action.sa_mask, held);
            ::sigaction(kCleanupSignals[i], &action, nullptr);
        }
    });
}

// The cleanup signals held back in this thread while it lives.
class TSignalsHeld {
public:
    TSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kCleanupSignals) sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &Previous);
    }
    ~TSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &Previous, nullptr); }
    TSignalsHeld(const TSignalsHeld&) = delete;
    TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
    sigset_t Previous;
};

// A name listed for the undo while the entry lives.
class TCleanupEntry {
public:
    TCleanupEntry() = default;
    ~TCleanupEntry() { Release(); }
    TCleanupEntry(const TCleanupEntry&) = delete;
    TCleanupEntry& operator=(const TCleanupEntry&) = delete;

    // Lists `path` for `undo` (in set `set`, with `backup` for udRestore),
    // then calls make(), which makes the name exist and returns false with
    // errno set when it cannot; then nothing stays listed. The signals are
    // held back from the listing to the end of make(). A name too long for a
    // slot, or no slot free, is made without a listing.
    template <class TMake>
    bool Make(const std::string& path, TMake&& make, TUndo undo = udRemove, int set = -1, const std::string& backup = {})
    {
        Release();
        InstallCleanup();
        TSignalsHeld held;
        if (path.size() < PATH_MAX && backup.size() < PATH_MAX) {
            for (TCleanupSlot& slot : gCleanup) {
                int expected = ssFree;
                if (!slot.State.compare_exchange_strong(expected, ssCreating)) continue;
                Slot = &slot;
                break;
            }
        }
        if (Slot) {
            std::memcpy(Slot->Path, path.c_str(), path.size() + 1);
            std::memcpy(Slot->Backup, backup.c_str(), backup.size() + 1);
            Slot->Undo = undo;
            Slot->Set = set;
            if (gEnding.load()) {  // a handler on another thread is undoing: nothing more is made
                Release();
                errno = EINTR;
                return false;
            }
        }
        const bool made = make();
        const int error = errno;
        if (made) {
            if (Slot) Slot->State.store(ssListed);
            TestHook("made");
        } else {
            Release();
        }
        errno = error;
        return made;
    }
    void Release()
    {
        if (Slot) Slot->State.store(ssFree);
        Slot = nullptr;
    }

private:
    TCleanupSlot* Slot = nullptr;
};

// --- Where the bytes go ----------------------------------------------------

// The descriptor a path names by itself: /dev/stdout, /dev/fd/1,
// /proc/self/fd/1 and the like.
std::optional<int> DescriptorOfName(const std::string& path)
{
    std::error_code error;
    const std::string name = fs::absolute(fs::path(path), error).lexically_normal().string();
    if (error) return std::nullopt;
    if (name == "/dev/stdin") return 0;
    if (name == "/dev/stdout") return 1;
    if (name == "/dev/stderr") return 2;
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string& folder : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"), self}) {
        if (!name.starts_with(folder) || name.size() == folder.size()) continue;
        int fd = -1;
        const char* end = name.data() + name.size();
        const auto [ptr, ec] = std::from_chars(name.data() + folder.size(), end, fd);
        if (ec == std::errc() && ptr == end) return fd;
    }
    return std::nullopt;
}

// The standard descriptors that were closed at start (HoldClosedStandardDescriptors).
std::array<bool, 3> gHeldClosed{};

}  // namespace

bool IsClosedDescriptor(int fd);

namespace {

enum TTargetKind { tkDescriptor, tkInPlace, tkReplace };

struct TTarget {
    TTargetKind Kind = tkReplace;
    int Descriptor = -1;
    std::string Path;      // the file itself, links followed
    bool Exists = false;   // a regular file to replace
};

struct TSystemError {
    int Error;
};

// Follows the links of `path` one by one, so that a link to a descriptor is
// seen as one and a dangling link ends at the file it names.
TTarget ResolveTarget(const std::string& path)
{
    std::string at = path;
    for (int hop = 0;; ++hop) {
        if (const std::optional<int> fd = DescriptorOfName(at)) return {tkDescriptor, *fd, at, false};
        struct stat status{};
        if (::lstat(at.c_str(), &status) != 0) {
            if (errno == ENOENT) return {tkReplace, -1, at, false};
            throw TSystemError{errno};
        }
        if (S_ISDIR(status.st_mode)) throw TSystemError{EISDIR};
        if (S_ISREG(status.st_mode)) return {tkReplace, -1, at, true};
        if (!S_ISLNK(status.st_mode)) return {tkInPlace, -1, at, false};
        if (hop >= 40) throw TSystemError{ELOOP};
        std::array<char, PATH_MAX> link{};
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) throw TSystemError{errno};
        if (static_cast<std::size_t>(n) >= link.size()) throw TSystemError{ENAMETOOLONG};
        const fs::path next(std::string(link.data(), static_cast<std::size_t>(n)));
        at = next.is_absolute() ? next.string() : (fs::path(at).parent_path() / next).string();
    }
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// A hidden name beside the target that fits NAME_MAX however long the
// target's name is: the name cut to a whole UTF-8 character.
std::string TemporaryName(const std::string& path)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    std::string name = fs::path(path).filename().string();
    constexpr std::size_t kRoom = 200;
    if (name.size() > kRoom) {
        std::size_t cut = kRoom;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(6, 'x');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    return (fs::path(FolderOf(path)) / ("." + name + "." + suffix)).string();
}

bool CanLinkUnnamedFiles()
{
    static const bool procfs = ::access("/proc/self/fd", X_OK) == 0;
    return procfs;
}

// Gives an unnamed temporary file the name `path`; false with errno set.
bool LinkUnnamed(int fd, const std::string& path)
{
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

constexpr std::size_t kBufferSize = 64 * 1024;

// The C library's text of a system error in the language of the program's
// messages, Croatian, where the system has that locale; else in the
// language of the user's locale (LC_ALL, LC_MESSAGES, LANG); else its own.
std::string LibraryErrorText(int error)
{
    static const locale_t messages = [] {
        for (const char* name : {"hr_HR.UTF-8", "hr_HR.utf8", "hr_HR", ""})
            if (const locale_t l = ::newlocale(LC_MESSAGES_MASK, name, static_cast<locale_t>(nullptr))) return l;
        return static_cast<locale_t>(nullptr);
    }();
    return messages ? ::strerror_l(error, messages) : std::strerror(error);
}

}  // namespace

std::string SystemErrorText(int error)
{
    switch (error) {
    case ENOSPC: return "na disku nema mjesta";
    case EDQUOT: return "prekoračena je kvota diska";
    case EFBIG: return "datoteka bi bila prevelika";
    case EACCES:
    case EPERM: return "pristup nije dopušten";
    case EROFS: return "datotečni sustav je samo za čitanje";
    case ENOENT: return "mapa ne postoji";
    case ENOTDIR: return "dio putanje nije mapa";
    case EISDIR: return "to je mapa";
    case ENAMETOOLONG: return "naziv je predug";
    case ELOOP: return "previše razina simboličkih poveznica";
    case EIO: return "greška ulaza/izlaza na uređaju";
    case EPIPE: return "čitač s druge strane cijevi se zatvorio";
    case EBADF: return "opisnik datoteke nije otvoren za pisanje";
    case ENXIO: return "uređaj ili cijev nema drugu stranu";
    case ETXTBSY:
    case EBUSY: return "datoteka je zauzeta";
    case EEXIST: return "datoteka već postoji";
    case EMFILE:
    case ENFILE: return "otvoreno je previše datoteka";
    case ENOMEM: return "nema dovoljno memorije";
    case EXDEV: return "datoteka i njezina privremena kopija nisu na istom datotečnom sustavu";
    case EAGAIN: return "uređaj trenutačno ne prima podatke";
    default: break;
    }
    return "greška sustava " + std::to_string(error) + " (" + LibraryErrorText(error) + ")";
}

// --- The device ----------------------------------------------------------

struct TOutputFile::TState {
    std::string Path;       // as given
    TTarget Target;
    int Fd = -1;
    std::string Temporary;  // the named temporary, when there is one
    TCleanupEntry Cleanup;
    bool Unnamed = false;   // an O_TMPFILE file, linked at Commit
    bool Finished = false, Committed = false;
    int Error = 0;          // the first failed write
    std::string Cause;      // a failure of another kind
    std::string Buffer;
    std::size_t Flushed = 0;  // bytes on their way to the disk
    class TDevice;
    std::unique_ptr<QIODevice> Device;

    TKvError Failure(const std::string& cause) const
    {
        const bool ended = !cause.empty() && (cause.back() == '.' || cause.back() == '?' || cause.back() == '!');
        return TKvError("Datoteka \"" + Path + "\" ne može se spremiti: " + cause + (ended ? "" : "."));
    }
    [[noreturn]] void Fail(int error) const { throw Failure(SystemErrorText(error)); }

    bool WriteAll(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(Fd, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                Error = errno;
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Flush()
    {
        if (Error) return false;
        if (Buffer.empty()) return true;
        if (!WriteAll(Buffer.data(), Buffer.size())) return false;
        // Start writing this piece to the disk now, so that the flush of
        // Finish finds little left to wait for; only a hint.
        if (Target.Kind == tkReplace)
            ::sync_file_range(Fd, static_cast<off64_t>(Flushed), static_cast<off64_t>(Buffer.size()), SYNC_FILE_RANGE_WRITE);
        Flushed += Buffer.size();
        Buffer.clear();
        return true;
    }
    bool Append(const char* data, std::size_t size)
    {
        if (Error || Fd < 0 || Finished) {
            if (!Error) Error = EBADF;
            return false;
        }
        if (Buffer.size() + size > kBufferSize && !Flush()) return false;
        if (size >= kBufferSize) {
            if (!WriteAll(data, size)) return false;
            Flushed += size;
            return true;
        }
        Buffer.append(data, size);
        return true;
    }
};

class TOutputFile::TState::TDevice final : public QIODevice {
public:
    explicit TDevice(TState& state) : State(state) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (State.Append(data, static_cast<std::size_t>(size))) return size;
        setErrorString(QString::fromStdString(SystemErrorText(State.Error)));
        return -1;
    }

private:
    TState& State;
};

TOutputFile::TOutputFile(const QString& path, TOutputOptions options)
    : TOutputFile(QFile::encodeName(path).toStdString(), options)
{
}

TOutputFile::TOutputFile(std::string path, TOutputOptions options) : State(std::make_unique<TState>())
{
    TState& s = *State;
    s.Path = std::move(path);
    if (s.Path.empty()) throw s.Failure("naziv datoteke je prazan");
    try {
        s.Target = ResolveTarget(s.Path);
    } catch (const TSystemError& e) {
        s.Fail(e.Error);
    }
    switch (s.Target.Kind) {
    case tkDescriptor: {
        // A copy of the descriptor, so that finishing closes only the copy.
        const int fd = s.Target.Descriptor;
        if (IsClosedDescriptor(fd)) {
            throw s.Failure(fd == 1   ? std::string("standardni izlaz je zatvoren")
                            : fd == 2 ? std::string("standardna greška je zatvorena")
                                      : "opisnik datoteke " + std::to_string(fd) + " nije otvoren");
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0) s.Fail(errno);
        if ((flags & O_ACCMODE) == O_RDONLY) s.Fail(EBADF);
        s.Fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        if (s.Fd < 0) s.Fail(errno);
        break;
    }
    case tkInPlace:
        s.Fd = ::open(s.Target.Path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (s.Fd < 0) s.Fail(errno);
        break;
    case tkReplace: {
        // Never more open than the file it replaces while it is written;
        // Finish gives it that file's exact mode.
        mode_t mode = 0666;
        struct stat status{};
        if (s.Target.Exists && ::stat(s.Target.Path.c_str(), &status) == 0) mode = status.st_mode & 0777;
        const std::string folder = FolderOf(s.Target.Path);
        if (options.Unnamed && CanLinkUnnamedFiles()) {
            s.Fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (s.Fd >= 0) {
                s.Unnamed = true;
            } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                s.Fail(errno);
            }
        }
        for (int attempt = 0; s.Fd < 0; ++attempt) {
            s.Temporary = TemporaryName(s.Target.Path);
            s.Cleanup.Make(s.Temporary, [&] {
                s.Fd = ::open(s.Temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, mode);
                return s.Fd >= 0;
            });
            if (s.Fd < 0 && (errno != EEXIST || attempt >= 100)) {
                const int error = errno;
                s.Temporary.clear();
                s.Fail(error);
            }
        }
        break;
    }
    }
    s.Buffer.reserve(kBufferSize);
    s.Device = std::make_unique<TState::TDevice>(s);
    s.Device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TOutputFile::~TOutputFile()
{
    TState& s = *State;
    if (s.Fd >= 0) ::close(s.Fd);
    if (!s.Temporary.empty()) ::unlink(s.Temporary.c_str());
}

QIODevice& TOutputFile::Device() { return *State->Device; }

void TOutputFile::Write(std::string_view bytes)
{
    if (!State->Append(bytes.data(), bytes.size())) State->Fail(State->Error);
}

bool TOutputFile::Failed() const { return State->Error != 0; }

TKvError TOutputFile::Failure() const { return State->Failure(SystemErrorText(State->Error ? State->Error : EIO)); }

TKvError TOutputFile::Failure(const std::string& cause) const { return State->Failure(cause); }

const std::string& TOutputFile::Path() const { return State->Path; }

void TOutputFile::Finish()
{
    TState& s = *State;
    if (s.Finished) return;
    if (!s.Flush()) s.Fail(s.Error);
    s.Finished = true;
    if (s.Target.Kind != tkReplace) return;
    // The replaced file's owner and group where the process may set them
    // (first both, else the group alone), then its mode: after fchown, which
    // clears the set-user-ID bits.
    struct stat old{};
    if (::stat(s.Target.Path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if (::fchown(s.Fd, old.st_uid, old.st_gid) != 0 && ::fchown(s.Fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // neither may be set: the file stays the process's own
        }
        if (::fchmod(s.Fd, old.st_mode & 07777) != 0) s.Fail(errno);
    }
    if (::fsync(s.Fd) != 0) s.Fail(errno);
}

void TOutputFile::Commit()
{
    TState& s = *State;
    if (s.Committed) return;
    Finish();
    if (s.Target.Kind != tkReplace) {
        const int closed = ::close(s.Fd);
        s.Fd = -1;
        if (closed != 0 && errno != EINTR) s.Fail(errno);
        s.Committed = true;
        return;
    }
    const std::string& target = s.Target.Path;
    if (s.Unnamed) {
        // Straight to the target when there is none; otherwise under a
        // temporary name for the moment of the rename over the old file.
        if (LinkUnnamed(s.Fd, target)) {
            s.Committed = true;
        } else if (errno != EEXIST) {
            s.Fail(errno);
        }
        for (int attempt = 0; !s.Committed && s.Temporary.empty(); ++attempt) {
            const std::string name = TemporaryName(target);
            if (s.Cleanup.Make(name, [&] { return LinkUnnamed(s.Fd, name); })) {
                s.Temporary = name;
            } else if (errno != EEXIST || attempt >= 100) {
                s.Fail(errno);
            }
        }
        ::close(s.Fd);  // fsync has reported what the disk refused
        s.Fd = -1;
    } else {
        const int closed = ::close(s.Fd);
        s.Fd = -1;
        if (closed != 0 && errno != EINTR) s.Fail(errno);
    }
    if (!s.Committed) {
        if (::rename(s.Temporary.c_str(), target.c_str()) != 0) s.Fail(errno);
        s.Temporary.clear();
        s.Cleanup.Release();
        s.Committed = true;
    }
}

// --- Files put in place together --------------------------------------------

void CommitTogether(const std::vector<TOutputFile*>& files)
{
    for (TOutputFile* file : files) file->Finish();
    int set = -1;
    for (std::size_t i = 0; i < gSets.size() && set < 0; ++i) {
        int expected = stFree;
        if (gSets[i].compare_exchange_strong(expected, stArmed)) set = static_cast<int>(i);
    }
    if (set < 0) {  // more sets at once than there are slots: one by one
        for (TOutputFile* file : files) file->Commit();
        return;
    }
    std::atomic<int>& state = gSets[static_cast<std::size_t>(set)];
    // Each replaced target's old file under a hidden name (empty: a new target).
    struct TPlace {
        const std::string* Target;
        std::string Backup;
        TCleanupEntry Entry;
    };
    std::vector<std::unique_ptr<TPlace>> places;
    std::size_t placed = 0;
    auto undo = [&] {
        for (std::size_t i = 0; i < places.size(); ++i) {
            const TPlace& p = *places[i];
            if (!p.Backup.empty()) {
                ::rename(p.Backup.c_str(), p.Target->c_str());
                ::unlink(p.Backup.c_str());
            } else if (i < placed) {
                ::unlink(p.Target->c_str());
            }
        }
    };
    auto release = [&] {
        places.clear();
        state.store(stFree);
    };
    try {
        for (TOutputFile* file : files) {
            const TOutputFile::TState& s = *file->State;
            if (s.Target.Kind != tkReplace) continue;
            auto place = std::make_unique<TPlace>();
            place->Target = &s.Target.Path;
            struct stat old{};
            if (::lstat(place->Target->c_str(), &old) != 0) {
                place->Entry.Make(*place->Target, [] { return true; }, udRemoveIfArmed, set);
            } else {
                for (int attempt = 0;; ++attempt) {
                    const std::string backup = TemporaryName(*place->Target);
                    const bool made = place->Entry.Make(
                        *place->Target,
                        [&] {
                            if (::link(place->Target->c_str(), backup.c_str()) == 0) return true;
                            // A file system without second names: the old file
                            // moves aside for the moment of the swap.
                            return errno != EEXIST && ::rename(place->Target->c_str(), backup.c_str()) == 0;
                        },
                        udRestore, set, backup);
                    if (made) {
                        place->Backup = backup;
                        break;
                    }
                    if (errno != EEXIST || attempt >= 100) throw file->Failure(SystemErrorText(errno));
                }
            }
            places.push_back(std::move(place));
        }
        for (TOutputFile* file : files) {
            file->Commit();
            if (file->State->Target.Kind == tkReplace) ++placed;
            TestHook("placed");
        }
        // All are in place: kept, unless a handler on another thread is
        // already putting them back.
        TSignalsHeld held;
        state.store(stDisarming);
        if (gEnding.load()) {
            state.store(stArmed);
            while (gEnding.load()) ::sched_yield();
            throw files.front()->Failure(SystemErrorText(EINTR));
        }
        state.store(stKept);
    } catch (...) {
        undo();
        release();
        throw;
    }
    TestHook("kept");
    for (const auto& place : places)
        if (!place->Backup.empty()) ::unlink(place->Backup.c_str());
    release();
}

void SetOutputTestHook(void (*hook)(std::string_view point)) { gTestHook = hook; }

// --- Scratch files ----------------------------------------------------------

struct TScratchFile::TCleanup {
    TCleanupEntry Entry;
};

namespace {

TKvError ScratchFailure(const std::string& target, int error)
{
    return TKvError("Datoteka \"" + target + "\" ne može se spremiti: " + SystemErrorText(error) + ".");
}

// The system's temporary folder: $TMPDIR when it names a folder, else /tmp.
std::string SystemTemporaryFolder()
{
    const char* tmpdir = std::getenv("TMPDIR");
    struct stat status{};
    if (tmpdir && *tmpdir && ::stat(tmpdir, &status) == 0 && S_ISDIR(status.st_mode)) return tmpdir;
    return "/tmp";
}

}  // namespace

TScratchFile::TScratchFile(const std::string& target) : Target(target)
{
    TTarget resolved;
    try {
        resolved = ResolveTarget(target);
    } catch (const TSystemError& e) {
        throw ScratchFailure(target, e.Error);
    }
    // Beside a file to replace, so that it is on the same disk with the same
    // room; anything else has no folder of its own to write in.
    const std::string besides = resolved.Kind == tkReplace
                                    ? resolved.Path
                                    : (fs::path(SystemTemporaryFolder()) / "korvanta").string();
    Cleanup = std::make_unique<TCleanup>();
    for (int attempt = 0;; ++attempt) {
        Name = TemporaryName(besides);
        const bool made = Cleanup->Entry.Make(Name, [&] {
            const int fd = ::open(Name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        });
        if (made) break;
        if (errno != EEXIST || attempt >= 100) {
            const int error = errno;
            Name.clear();
            throw ScratchFailure(target, error);
        }
    }
}

TScratchFile::~TScratchFile()
{
    if (!Name.empty()) ::unlink(Name.c_str());
}

std::string TScratchFile::Folder() const { return FolderOf(Name); }

std::string TScratchFile::Read() const
{
    const int fd = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw ScratchFailure(Target, errno);
    std::string bytes;
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throw ScratchFailure(Target, error);
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool IsClosedDescriptor(int fd)
{
    if (fd >= 0 && fd < static_cast<int>(gHeldClosed.size()) && gHeldClosed[static_cast<std::size_t>(fd)]) return true;
    return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

void HoldClosedStandardDescriptors()
{
    for (int fd = 0; fd < static_cast<int>(gHeldClosed.size()); ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number is this one: the ones below are open.
        const int held = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (held == fd) {
            gHeldClosed[static_cast<std::size_t>(fd)] = true;
        } else if (held >= 0) {
            ::close(held);
        }
    }
}

void WriteOutputFile(const std::string& path, std::string_view bytes)
{
    TOutputFile file(path);
    file.Write(bytes);
    file.Commit();
}

void WriteOutputFile(const QString& path, const QByteArray& bytes)
{
    TOutputFile file(path);
    file.Write(bytes);
    file.Commit();
}

}  // namespace kv
