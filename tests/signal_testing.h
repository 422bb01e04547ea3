// What a signal at a given moment of the output writer leaves behind: the
// writer calls its test hook at named points, and a forked child raises
// SIGTERM at one of them.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

#include "fileio/outputfile.h"

namespace kv::testing {

inline std::string_view gSignalPoint;
inline int gSignalAt = 0;

inline void RaiseAtPoint(std::string_view point)
{
    if (point == gSignalPoint && --gSignalAt == 0) ::raise(SIGTERM);
}

// Runs `write` in a child that gets SIGTERM the `at`-th time (1 the first)
// the writer reaches `point`; true when the signal ended it, false when the
// child ran to its end.
inline bool KilledAt(std::string_view point, int at, const std::function<void()>& write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        gSignalPoint = point;
        gSignalAt = at;
        SetOutputTestHook(RaiseAtPoint);
        try {
            write();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
}

}  // namespace kv::testing
