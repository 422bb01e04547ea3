// Many project files in one call: each file is computed as a single project
// file is, and its outcome written as one line of JSON.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/projectinput.h"

namespace kv {

// Computes the project `files` ("-" standard input), each laid over the
// typical values of building type `type` and changed by `settings`, in parallel on `jobs` threads (0: one a core), and
// writes one JSON object per file to `outPath` ("-" for `out`), in the order of `files`:
//   {"file": F, "status": "ok", "results": {the results record}}
//   {"file": F, "status": "invalid", "message": M}      the input was rejected
//   {"file": F, "status": "unreadable", "message": M}   no project could be read
// A failed file never stops the others. Returns the exit status: 2 when any
// file could not be read or the output not written, else 1 when any input was
// rejected, else 0. The decimal separator must be set before.
int RunBatch(const std::string& outPath, const std::vector<std::string>& files, int type,
             const std::vector<TFieldSetting>& settings, unsigned jobs, std::ostream& out, std::ostream& err);

}  // namespace kv
