// The one output writer against the targets users give it.
#include <gtest/gtest.h>

#include <QIODevice>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "calc/calculate.h"
#include "fileio/outputfile.h"
#include "signal_testing.h"

using namespace kv;
using kv::testing::KilledAt;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::vector<std::string> Entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat Status(const fs::path& p)
{
    struct stat s{};
    EXPECT_EQ(::lstat(p.c_str(), &s), 0) << p;
    return s;
}

// Standard output is `fd` (or closed, for -1) while `run` runs.
void WithStdout(int fd, const std::function<void()>& run)
{
    std::fflush(stdout);
    const int saved = ::dup(1);
    if (fd >= 0) ::dup2(fd, 1);
    else ::close(1);
    run();
    ::dup2(saved, 1);
    ::close(saved);
}

class OutputFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        Dir = fs::temp_directory_path() / ("kvfileio-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        OldMask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(OldMask);
        fs::remove_all(Dir);
    }
    TOutputOptions Options() const { return {.Unnamed = GetParam()}; }
    // Writes `bytes` to `path` in two pieces, the first through the device.
    void Save(const std::string& path, const std::string& bytes) const
    {
        TOutputFile file(path, Options());
        const std::size_t half = bytes.size() / 2;
        if (file.Device().write(bytes.data(), static_cast<qint64>(half)) < 0) throw file.Failure();
        file.Write(std::string_view(bytes).substr(half));
        file.Commit();
    }
    fs::path Dir;
    mode_t OldMask = 0;
};

}  // namespace

// Each target: how it is made, the message a failure must give (none: it
// must succeed), and what must hold afterwards.
TEST_P(OutputFile, EveryKindOfTarget)
{
    const std::string content = "[Korvanta]\r\n" + std::string(200'000, 'x') + "\r\n";
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the path to write
        const char* error;
        std::function<void()> check;
    };
    std::string received;  // what a FIFO's reader got
    std::thread reader;
    int appendFd = -1;
    const Case cases[] = {
        {"new file gets 0666 less the umask", [&] { return (Dir / "new.kvr").string(); }, nullptr,
         [&] {
             EXPECT_EQ(ReadFile(Dir / "new.kvr"), content);
             EXPECT_EQ(Status(Dir / "new.kvr").st_mode & 07777, 0644u);
         }},
        {"regular file keeps its mode", [&] {
             WriteFile(Dir / "old.kvr", "old");
             ::chmod((Dir / "old.kvr").c_str(), 0640);
             return (Dir / "old.kvr").string();
         }, nullptr,
         [&] {
             EXPECT_EQ(ReadFile(Dir / "old.kvr"), content);
             EXPECT_EQ(Status(Dir / "old.kvr").st_mode & 07777, 0640u);
         }},
        {"0600 file of another owner stays private and his", [&] {
             WriteFile(Dir / "private.kvr", "old");
             ::chmod((Dir / "private.kvr").c_str(), 0600);
             if (root) {
                 EXPECT_EQ(::chown((Dir / "private.kvr").c_str(), 65534, 65534), 0);
             }
             return (Dir / "private.kvr").string();
         }, nullptr,
         [&] {
             const struct stat s = Status(Dir / "private.kvr");
             EXPECT_EQ(ReadFile(Dir / "private.kvr"), content);
             EXPECT_EQ(s.st_mode & 07777, 0600u);
             if (root) {
                 EXPECT_EQ(s.st_uid, 65534u);
                 EXPECT_EQ(s.st_gid, 65534u);
             }
         }},
        {"link is kept, the file it names replaced", [&] {
             fs::create_directories(Dir / "real");
             WriteFile(Dir / "real" / "p.kvr", "old");
             fs::create_symlink("real/p.kvr", Dir / "link.kvr");
             return (Dir / "link.kvr").string();
         }, nullptr,
         [&] {
             EXPECT_TRUE(fs::is_symlink(Dir / "link.kvr"));
             EXPECT_EQ(ReadFile(Dir / "real" / "p.kvr"), content);
             EXPECT_EQ(Entries(Dir / "real"), std::vector<std::string>{"p.kvr"});
         }},
        {"dangling link creates the file it names", [&] {
             fs::create_symlink("named.kvr", Dir / "dangling.kvr");
             return (Dir / "dangling.kvr").string();
         }, nullptr,
         [&] {
             EXPECT_TRUE(fs::is_symlink(Dir / "dangling.kvr"));
             EXPECT_EQ(ReadFile(Dir / "named.kvr"), content);
         }},
        {"/dev/null", [] { return std::string("/dev/null"); }, nullptr,
         [] { EXPECT_TRUE(S_ISCHR(Status("/dev/null").st_mode)); }},
        {"FIFO is written in place", [&] {
             EXPECT_EQ(::mkfifo((Dir / "pipe").c_str(), 0600), 0);
             reader = std::thread([&] { received = ReadFile(Dir / "pipe"); });
             return (Dir / "pipe").string();
         }, nullptr,
         [&] {
             reader.join();
             EXPECT_EQ(received, content);
             EXPECT_TRUE(fs::is_fifo(Dir / "pipe"));
         }},
        {"own descriptor by number", [&] {
             WriteFile(Dir / "log", "earlier\n");
             appendFd = ::open((Dir / "log").c_str(), O_WRONLY | O_APPEND);
             return "/proc/self/fd/" + std::to_string(appendFd);
         }, nullptr,
         [&] {
             EXPECT_EQ(::write(appendFd, "later\n", 6), 6);  // the descriptor is still the caller's
             ::close(appendFd);
             EXPECT_EQ(ReadFile(Dir / "log"), "earlier\n" + content + "later\n");
         }},
        {"closed descriptor", [&] {
             const int fd = ::dup(2);
             ::close(fd);
             return "/dev/fd/" + std::to_string(fd);
         }, "nije otvoren.", nullptr},
        {"folder", [&] {
             fs::create_directories(Dir / "mapa.kvr");
             return (Dir / "mapa.kvr").string();
         }, "to je mapa.", [&] { EXPECT_TRUE(fs::is_empty(Dir / "mapa.kvr")); }},
        {"missing folder", [&] { return (Dir / "nema" / "p.kvr").string(); }, "mapa ne postoji.",
         [&] { EXPECT_FALSE(fs::exists(Dir / "nema")); }},
        {"full disk", [] { return std::string("/dev/full"); }, "na disku nema mjesta.", nullptr},
        {"255-byte name", [&] {
             WriteFile(Dir / std::string(255, 'n'), "old");
             return (Dir / std::string(255, 'n')).string();
         }, nullptr, [&] { EXPECT_EQ(ReadFile(Dir / std::string(255, 'n')), content); }},
        {"256-byte name", [&] { return (Dir / std::string(256, 'n')).string(); }, "naziv je predug.", nullptr},
        {"empty name", [] { return std::string(); }, "naziv datoteke je prazan.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        const auto before = Entries(Dir);
        try {
            Save(path, content);
            EXPECT_FALSE(c.error) << "no error";
        } catch (const TKvError& e) {
            ASSERT_TRUE(c.error) << e.what();
            const std::string message = e.what(), start = "Datoteka \"" + path + "\" ne može se spremiti: ";
            EXPECT_TRUE(message.starts_with(start) && message.ends_with(c.error)) << message;
        }
        if (c.check) c.check();
        if (c.error) {
            EXPECT_EQ(Entries(Dir), before);  // nothing left behind
        }
        for (const std::string& name : Entries(Dir)) EXPECT_NE(name.front(), '.') << name;  // no temporaries
    }

    // /dev/stdout appended to a log: the log grows, it is not replaced.
    WriteFile(Dir / "app.log", "earlier\n");
    const ino_t inode = Status(Dir / "app.log").st_ino;
    const int log = ::open((Dir / "app.log").c_str(), O_WRONLY | O_APPEND);
    WithStdout(log, [&] {
        Save("/dev/stdout", content);
        EXPECT_EQ(::write(1, "later\n", 6), 6);
    });
    ::close(log);
    EXPECT_EQ(ReadFile(Dir / "app.log"), "earlier\n" + content + "later\n");
    EXPECT_EQ(Status(Dir / "app.log").st_ino, inode);

    // With standard output closed, /dev/stdout is an error; the system's
    // link stays what it is.
    std::string message;
    WithStdout(-1, [&] {
        try {
            Save("/dev/stdout", content);
        } catch (const TKvError& e) {
            message = e.what();
        }
    });
    EXPECT_EQ(message, "Datoteka \"/dev/stdout\" ne može se spremiti: standardni izlaz je zatvoren.");
    EXPECT_TRUE(S_ISLNK(Status("/dev/stdout").st_mode));
}

// Killed midway, by a signal or otherwise unfinished, the writer leaves the
// old file and nothing else.
TEST_P(OutputFile, SigtermMidwayLeavesTheOldFileAndNoTemporary)
{
    WriteFile(Dir / "p.kvr", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TOutputFile file((Dir / "p.kvr").string(), Options());
        file.Write(std::string(1'000'000, 'x'));
        file.Finish();
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"p.kvr"});
    EXPECT_EQ(ReadFile(Dir / "p.kvr"), "old");

    {
        TOutputFile dropped((Dir / "p.kvr").string(), Options());
        dropped.Write("new");
    }
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"p.kvr"});
    EXPECT_EQ(ReadFile(Dir / "p.kvr"), "old");
}

// A signal the moment a temporary has its name (the rename over the old file
// to come, a scratch file for a library) leaves neither it nor a changed target.
TEST_P(OutputFile, SigtermAsATemporaryGetsItsNameLeavesNothing)
{
    WriteFile(Dir / "p.kvr", "old");
    const std::string target = (Dir / "p.kvr").string();
    EXPECT_TRUE(KilledAt("made", 1, [&] {
        TOutputFile file(target, Options());
        file.Write("new");
        file.Commit();
    }));
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"p.kvr"});
    EXPECT_EQ(ReadFile(Dir / "p.kvr"), "old");
    EXPECT_TRUE(KilledAt("made", 1, [&] { TScratchFile scratch(target); }));
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"p.kvr"});
}

// Files put in place together are all new or all as they were, whatever
// moment a signal or an error comes: the old files back, the new ones gone,
// no hidden name left.
TEST_P(OutputFile, FilesPutInPlaceTogetherAreAllNewOrAllOld)
{
    auto prepare = [&] {
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        for (const std::string name : {"a.png", "b.png", "d.png"}) WriteFile(Dir / name, "old " + name);
        fs::create_symlink("d.png", Dir / "link.png");
    };
    const std::vector<std::string> oldEntries{"a.png", "b.png", "d.png", "link.png"};
    auto write = [&](const std::vector<std::string>& targets) {
        std::vector<std::unique_ptr<TOutputFile>> files;
        std::vector<TOutputFile*> set;
        for (const std::string& name : targets) {
            files.push_back(std::make_unique<TOutputFile>((Dir / name).string(), Options()));
            files.back()->Write("new " + name);
            set.push_back(files.back().get());
        }
        CommitTogether(set);
    };
    auto allOld = [&](const std::string& when) {
        EXPECT_EQ(Entries(Dir), oldEntries) << when;
        for (const std::string name : {"a.png", "b.png", "d.png"}) EXPECT_EQ(ReadFile(Dir / name), "old " + name) << when;
    };
    const std::vector<std::string> targets{"a.png", "b.png", "c.png", "link.png"};
    const struct {
        std::string_view point;
        int at;
    } moments[] = {{"made", 1}, {"made", 3}, {"placed", 1}, {"placed", 2}, {"placed", 3}, {"placed", 4}};
    for (const auto& m : moments) {
        prepare();
        const std::string when = std::string(m.point) + " " + std::to_string(m.at);
        EXPECT_TRUE(KilledAt(m.point, m.at, [&] { write(targets); })) << when;
        allOld(when);
    }
    // Once all are in place they are kept, and the hidden names go.
    prepare();
    EXPECT_TRUE(KilledAt("kept", 1, [&] { write(targets); }));
    EXPECT_EQ(Entries(Dir), (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png", "link.png"}));
    for (const std::string name : {"a.png", "b.png", "c.png"}) EXPECT_EQ(ReadFile(Dir / name), "new " + name);
    EXPECT_EQ(ReadFile(Dir / "d.png"), "new link.png");
    EXPECT_TRUE(fs::is_symlink(Dir / "link.png"));

    // An error while they take their places (here from the hook) puts the old ones back.
    prepare();
    SetOutputTestHook([](std::string_view point) {
        if (point == "placed") throw TKvError("prekinuto");
    });
    EXPECT_THROW(write(targets), TKvError);
    SetOutputTestHook(nullptr);
    allOld("error");
}

INSTANTIATE_TEST_SUITE_P(Temporary, OutputFile, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

// A library that writes only by name gets a scratch file where the output
// goes: beside a file, else in a temporary folder that exists, and nothing
// of it stays behind.
TEST(ScratchFile, BesideTheTargetOrInATemporaryFolderThatExists)
{
    const fs::path dir = fs::temp_directory_path() / ("kvscratch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    const char* savedTmpdir = std::getenv("TMPDIR");
    const std::string saved = savedTmpdir ? savedTmpdir : "";
    struct Case {
        std::string target, tmpdir;
        fs::path folder;
    } cases[] = {
        {(dir / "r.xlsx").string(), (dir / "none").string(), dir},  // a new file: beside it
        {"/dev/stdout", (dir / "tmp").string(), dir / "tmp"},      // a descriptor: in $TMPDIR
        {"/dev/stdout", (dir / "none").string(), "/tmp"},           // ... or /tmp when that is no folder
    };
    for (const Case& c : cases) {
        ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
        std::string path;
        {
            const TScratchFile scratch(c.target);
            path = scratch.Path();
            EXPECT_EQ(fs::path(scratch.Folder()), c.folder) << c.target;
            EXPECT_EQ(fs::path(path).parent_path(), c.folder) << c.target;
            WriteFile(path, "bytes");
            EXPECT_EQ(scratch.Read(), "bytes");
        }
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    if (savedTmpdir) ::setenv("TMPDIR", saved.c_str(), 1); else ::unsetenv("TMPDIR");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"tmp"});
    try {
        TScratchFile scratch((dir / "none" / "r.xlsx").string());
        ADD_FAILURE() << "a scratch file in a folder that does not exist";
    } catch (const TKvError& e) {
        EXPECT_EQ(std::string(e.what()), "Datoteka \"" + (dir / "none" / "r.xlsx").string() + "\" ne može se spremiti: mapa ne postoji.");
    }
    fs::remove_all(dir);
}

// An error without a text of the program's own keeps its number and the
// C library's text.
TEST(SystemErrorText, OwnTextOrTheLibrarysWithTheNumber)
{
    EXPECT_EQ(SystemErrorText(ENOSPC), "na disku nema mjesta");
    const std::string other = SystemErrorText(EHOSTDOWN);
    EXPECT_EQ(other.rfind("greška sustava " + std::to_string(EHOSTDOWN) + " (", 0), 0u) << other;
    EXPECT_GT(other.size(), std::string("greška sustava 112 ()").size()) << other;
}
