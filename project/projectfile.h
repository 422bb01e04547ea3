// The project file (.kvr) as bytes and files: reading a file, the encoding,
// saving, and opening it over the pages. The text format is
// project/projectformat.h; the batch reader, project/batchreader.h.
//
// Written in Windows-1250 when every character fits that code page (the
// files of the Windows version of the program), otherwise UTF-8 with a
// byte-order mark. Read as UTF-8 (byte-order mark optional) when the bytes
// are valid UTF-8, otherwise as Windows-1250.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

#include "project/batchreader.h"
#include "project/pagevalues.h"
#include "project/projectformat.h"

namespace kv {

// Files larger than this are refused (a project file is a few kilobytes).
inline constexpr qint64 kMaxProjectFileSize = 16 * 1024 * 1024;

// What reading a project file's bytes came to.
enum TFileReadStatus { frRead, frMissing, frFolder, frNotRegular, frTooLarge, frFailed };
struct TFileRead {
    TFileReadStatus Status = frRead;
    int Error = 0;  // errno, with frFailed
};

// Reads the ordinary file at `path` whole into `bytes` (whose buffer is
// reused). Only a regular file is opened, since a device or a pipe could
// block or never end; more than kMaxProjectFileSize bytes are refused, also
// when the file grows while it is read. The file ends at a read of nothing,
// or at a read that stops at the size the file had.
TFileRead ReadProjectBytes(const std::string& path, std::string& bytes);
// Reads an open pipe, socket or device (standard input, a named pipe) to
// its end into `bytes`, with the same limit (frTooLarge) and frFailed with
// errno when a read fails.
TFileRead ReadProjectStream(int fd, std::string& bytes);

// What turning a file's bytes into UTF-8 came to.
enum TDecoded { dcText, dcBinary, dcNoCodePage, dcNotText, dcUtf16 };
// The bytes as UTF-8, in place: a byte-order mark dropped; bytes that are
// not valid UTF-8 read as Windows-1250. dcUtf16 for a UTF-16 byte-order
// mark; dcBinary for a NUL byte; dcNoCodePage
// when Windows-1250 is needed but missing; dcNotText when it refuses a byte.
// `scratch` is a buffer for the conversion, kept by a caller that reads many.
TDecoded DecodeProjectBytes(std::string& bytes, std::string& scratch);

// Writes the pages to `path` through TOutputFile (fileio/outputfile.h): a
// failed save leaves any earlier file intact. Throws TKvError naming the
// file and giving the reason.
void SaveProjectFile(const QString& path, const TPageValues& pages);

// The bytes SaveProjectFile writes: ProjectFileText in Windows-1250 when every
// character fits, otherwise in UTF-8 after a byte-order mark.
QByteArray ProjectFileBytes(const TPageValues& pages);

// Lays the project file at `path` over the pages: "Input" entries present in
// the file replace their fields, missing ones leave them unchanged; the three
// layer grids are replaced by the file's layer sections. The whole file is
// read and checked first; on any error (no such file, unreadable, larger than
// 16 MiB, not text, no project section) it throws TKvError naming the file,
// and `pages` is unchanged. A layer section of more than 30 layers is input
// the program cannot take rather than an unreadable file: TFieldError naming
// the file and the table (Layer() its 31st layer). A choice value that is
// none of the options is kept (SetChoice, pagevalues.h) for ReadInput to
// refuse. A damaged file (cut short, a section missing; CheckProjectText)
// is refused with its own message. Returns what a whole but older file
// lacks, named in one sentence (TFileCheck::Missing), empty when nothing.
// Memory stays within a few times the file's size.
std::string LoadProjectFile(const QString& path, TPageValues& pages);
// The same for a file name as the system takes it, byte for byte (one that
// is not UTF-8 included); the messages give it as it is.
std::string LoadProjectFile(const std::string& path, TPageValues& pages);
// LoadProjectFile on the bytes of a file read already (standard input, a
// pipe): the same decoding, checks and errors, `name` standing for the file
// in the messages. The caller bounds the size (kMaxProjectFileSize).
std::string LoadProjectBytes(const QByteArray& bytes, const QString& name, TPageValues& pages);

}  // namespace kv
