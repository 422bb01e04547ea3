// korvanta-cli: the headless batch mode over the calculation libraries.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "calc/input.h"

namespace kv {

// Exit statuses of the command line.
enum TExitStatus : int {
    exDone = 0,      // all outputs written
    exRejected = 1,  // the calculation rejected the input; its message on stderr
    exUsage = 2,     // a usage or file error
};

// Runs the command line with its arguments (without the program name);
// standard output goes to `out`, messages to `err`.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Writes text to `out` (standard output) and flushes it. A failed write (a
// full disk, a closed descriptor, a closed pipe while SIGPIPE is ignored;
// otherwise that signal ends the program, as it does other Unix tools) throws
// TKvError(StdoutError()): the output is lost, and the run must not report success.
void WriteStdout(std::ostream& out, std::string_view text);
// "Standardni izlaz ne može se zapisati: " + the reason errno gives (SystemErrorText).
std::string StdoutError();

// The decimal separator of the system locale (LC_NUMERIC): ',' or '.'.
char LocaleDecimalSeparator();

}  // namespace kv
