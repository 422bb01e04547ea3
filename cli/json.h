// The results record as JSON, as the schema korvanta-results.schema.json
// (beside this file, installed under share/korvanta) describes it:
// "Format" and "FormatVersion" first; "Input", the input the results were
// computed from, every registered field under its key; then every field of
// the results record under its own name, in storage order, its arrays with
// the entries in use only and its texts typeset ("θ = 90°"); last
// "Warnings": what the project file lacks, then the scope notes of the
// calculation, as objects {"code",
// "text"}, the text with its symbols as characters ("4·TC", "h ≥ 100 m"), an
// empty array when there are none. Numbers are in their shortest form that
// reads back as the same double; texts are valid UTF-8 whatever the bytes
// given (a byte that is not UTF-8 becomes U+FFFD).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/input.h"
#include "calc/results.h"
#include "calc/scope.h"

namespace kv {

inline constexpr std::string_view kResultsFormat = "korvanta-results";
// Raised when a field changes meaning or goes; a field added keeps it.
inline constexpr std::int32_t kResultsFormatVersion = 1;

std::string ResultsToJson(const TInput& input, const TResults& results, const std::vector<TScopeNote>& warnings = {});
// The same JSON on one line, without a line end, appended to out: every line
// break of ResultsToJson with the indentation after it left out.
void AppendResultsJsonLine(std::string& out, const TInput& input, const TResults& results,
                           const std::vector<TScopeNote>& warnings = {});

// The note "Warnings" holds, first, for a project file that lacks keys or
// sections (code "missing-keys"): `text`, the sentence that names them.
inline TScopeNote MissingKeysNote(const std::string& text) { return {"missing-keys", text, -1}; }

// A number as the JSON holds it: its shortest form, "null" when not finite.
std::string JsonNumber(double x);

// A text as a JSON string, quotes and escapes included, bytes that are not
// UTF-8 replaced by U+FFFD.
std::string JsonString(const std::string& text);
// Whether the bytes are valid UTF-8 throughout (JsonString keeps them as they are).
bool IsValidUtf8(const std::string& text);

}  // namespace kv
