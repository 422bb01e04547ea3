// The project file (.kvr): an INI-style text of the input pages.
//
// Layout, CR LF line ends, one empty line after each section:
//   [Korvanta]  Version=1.0
//   [Input]     one entry per field of Fields(), in that order
//   [Layers0] [Layers1] [Layers2]  Count=n, then L0 .. L(n-1) = name|d|gamma|g
// Written in Windows-1250 when every character fits that code page (the
// files of the Windows version of the program), otherwise UTF-8 with a
// byte-order mark. Read as UTF-8 (byte-order mark optional) when the bytes
// are valid UTF-8, otherwise as Windows-1250.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "project/pagevalues.h"

namespace kv {

// Files larger than this are refused (a project file is a few kilobytes).
inline constexpr qint64 kMaxProjectFileSize = 16 * 1024 * 1024;

// The number as the project file writes it: at most 12 significant digits,
// "." as separator, no trailing zeros; fixed for magnitudes 0.0001 up to below
// 1e12, otherwise exponent notation ("1E-5", "2.5E20").
QString FormatFileNumber(double value);

// True for exactly the keys of the text fields (ProjectName, Location and the
// six identification fields Investor ... Revision; letter case significant):
// the keys stored as text rather than as numbers.
bool IsTextKey(std::string_view key);

// Writes the pages to `path` through TOutputFile (fileio/outputfile.h): a
// failed save leaves any earlier file intact. Throws TKvError naming the
// file and giving the reason.
void SaveProjectFile(const QString& path, const TPageValues& pages);

// The file text SaveProjectFile writes, before encoding (lines end in CR LF).
QString ProjectFileText(const TPageValues& pages);
// The bytes SaveProjectFile writes: ProjectFileText in Windows-1250 when every
// character fits, otherwise in UTF-8 after a byte-order mark.
QByteArray ProjectFileBytes(const TPageValues& pages);

// Lays the project file at `path` over the pages: "Input" entries present in
// the file replace their fields, missing ones leave them unchanged; the three
// layer grids are replaced by the file's layer sections. The whole file is
// read and checked first; on any error (no such file, unreadable, larger than
// 16 MiB, not text, no project section) it throws TKvError naming the file,
// and `pages` is unchanged.
void LoadProjectFile(const QString& path, TPageValues& pages);
// LoadProjectFile on the bytes of a file read already (standard input, a
// pipe): the same decoding, checks and errors, `name` standing for the file
// in the messages. The caller bounds the size (kMaxProjectFileSize).
void LoadProjectBytes(const QByteArray& bytes, const QString& name, TPageValues& pages);

// The entries of a project file that the input depends on, as texts the way
// LoadProjectFile takes them: trimmed, control characters other than the tab
// made blanks, the first of a repeated key. Texts are UTF-8 and view the
// buffer of the reader that read them.
struct TProjectEntries {
    std::array<std::optional<std::string_view>, kFieldCount> Fields;  // "Input", by Fields()[i].Index
    struct TLayerSection {
        std::optional<std::string_view> Count;
        std::array<std::optional<std::string_view>, kMaxLayers> Items;  // L0 .. L29
    };
    std::array<TLayerSection, 3> Layers;  // [Layers0] .. [Layers2]
};

// Reads project files many at a time, for the batch mode: the bytes of the
// file go straight into entries, in a buffer kept from file to file.
class TProjectFileReader {
public:
    // Reads the file at `path`. True for an ordinary file that LoadProjectFile
    // accepts, with section names and keys in ASCII; Entries() then holds what LoadProjectFile takes from it. False
    // for anything else, an error included: LoadProjectFile then reads the
    // file and words the message.
    bool Read(const std::string& path);
    const TProjectEntries& Entries() const { return Found; }

private:
    bool Parse();
    std::string Bytes, Utf8;  // the file; its text turned into UTF-8 when it was not
    TProjectEntries Found;
};

}  // namespace kv
