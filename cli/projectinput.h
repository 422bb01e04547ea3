// Where korvanta-cli takes a project from, and the fields it changes in it.
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "project/pagevalues.h"

namespace kv {

// Lays the project `file` over the pages, as the desktop program's Open:
// "-" is standard input, and a pipe, socket or device named as the file is
// read to its end; either way the bytes, at most kMaxProjectFileSize of them,
// go through the project file's own decoding and checks. Any other name is
// read by LoadProjectFile. Throws TKvError; `pages` is then unchanged.
// Returns what an older file lacks (LoadProjectFile), empty when nothing.
std::string LoadCliProject(const std::string& file, TPageValues& pages);

// One field change of --set KEY=VALUE, checked against the field table.
struct TFieldSetting {
    int Field = -1;  // index into Fields()
    QString Value;   // as given
};

// Reads "KEY=VALUE": KEY a registered field (letter case ignored), VALUE a
// text for a text field, a number as the field's edit takes it for a number
// field ("." or ","), an option's index from 0 for a choice, 0 or 1 for a
// switch. Throws TKvError naming the key when the key or the value is not
// one of these.
TFieldSetting ParseFieldSetting(const std::string& argument);

// Sets the fields on the pages, in the order given (a later change of the
// same field wins). Numbers take the program's decimal separator.
void ApplyFieldSettings(const std::vector<TFieldSetting>& settings, TPageValues& pages);

// The registered fields, one a line: key, kind (with the unit or the range
// of the options), label (with the options of a choice), separated by tabs.
std::string FieldListing();

}  // namespace kv
