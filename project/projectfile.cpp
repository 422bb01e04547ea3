#include "project/projectfile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/error.h"
#include "calc/reportframe.h"
#include "fileio/outputfile.h"
#include "project/binding.h"
#include "project/text.h"

namespace kv {
namespace {

constexpr const char* kCodePage = "windows-1250";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Closes a descriptor however the reading ends.
struct TDescriptor {
    int Fd = -1;
    ~TDescriptor()
    {
        if (Fd >= 0) ::close(Fd);
    }
};

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF). Text that passes is decoded by Qt as well, to be
// sure; text that fails is not UTF-8 to Qt either.
bool IsUtf8AsQtReadsIt(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t c = b, least = 0;
        if (b >= 0xF0 && b <= 0xF4) length = 4, c = b & 0x07, least = 0x10000;
        else if (b >= 0xE0) length = b <= 0xEF ? 3 : 0, c = b & 0x0F, least = 0x800;
        else if (b >= 0xC2) length = 2, c = b & 0x1F, least = 0x80;
        else if (b >= 0x80) length = 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    const QByteArrayView view(text.data(), static_cast<qsizetype>(text.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(view);  // decoding finds any error
    return !utf8.hasError();
}

// The UTF-8 of each byte 0x80 .. 0xFF in Windows-1250, as Qt decodes that
// single-byte code page, empty for a byte it refuses; nothing when Qt lacks
// the code page.
const std::array<std::string, 128>* WindowsCodePage()
{
    static const std::optional<std::array<std::string, 128>> table = []() -> std::optional<std::array<std::string, 128>> {
        std::array<std::string, 128> utf8;
        for (int b = 0x80; b <= 0xFF; ++b) {
            QStringDecoder cp1250(kCodePage);
            if (!cp1250.isValid()) return std::nullopt;
            const char byte = static_cast<char>(b);
            const QString text = cp1250.decode(QByteArrayView(&byte, 1));
            if (!cp1250.hasError()) utf8[static_cast<std::size_t>(b - 0x80)] = text.toStdString();
        }
        return utf8;
    }();
    return table ? &*table : nullptr;
}

// The project file over the pages, from its entries: what LoadProjectFile
// does once the file is read and checked.
void LayEntries(const TProjectEntries& entries, TPageValues& pages)
{
    for (const TFieldDef& f : Fields()) {
        const std::optional<std::string_view>& entry = entries.Fields[f.Index];
        TFieldValue& v = pages.Fields[f.Index];
        if (!entry) {
            // A file without the identification (the Windows version wrote
            // none) leaves it empty rather than another project's.
            if (IsIdentificationKey(f.Key)) v.Text.clear();
            continue;
        }
        switch (f.Kind) {
        case fkChoice: {
            // A value that is none of the options is kept as written: shown
            // without a selection, refused by the calculation, saved again.
            const int index = ReadInteger(*entry, -1);
            SetChoice(pages, f.Key, index);
            if (!v.Choice) v.Text = FromUtf8(*entry);
            break;
        }
        case fkSwitch:
            v.Switch = ReadInteger(*entry, 0) != 0;
            break;
        case fkText:
        case fkNumber:
        case fkInteger:
            v.Text = FromUtf8(PageTextOfEntry(f, *entry));
            break;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const TProjectEntries::TLayerSection& section = entries.Layers[static_cast<std::size_t>(k)];
        const int n = std::min(kMaxLayers, ReadInteger(section.Count.value_or(std::string_view()), 0));
        TLayerSet set;
        for (int j = 0; j < n; ++j) {
            // name|d|gamma|g; missing parts read "0", parts beyond the fourth are ignored
            const std::string_view value = section.Items[static_cast<std::size_t>(j)].value_or(std::string_view());
            std::array<std::string_view, 4> parts{"0", "0", "0", "0"};
            std::size_t from = 0;
            for (std::size_t p = 0; p < parts.size() && !value.empty() && from != std::string_view::npos; ++p) {
                const std::size_t bar = value.find('|', from);
                parts[p] = value.substr(from, bar == std::string_view::npos ? bar : bar - from);
                from = bar == std::string_view::npos ? bar : bar + 1;
            }
            double number[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i)
                if (ReadDecimal(parts[static_cast<std::size_t>(i + 1)], number[i]) != nrNumber) number[i] = 0;
            AddLayer(set, std::string(parts[0]), number[0], number[1], number[2]);
        }
        pages.Grids[k] = ShowLayerSet(set);
    }
    pages.Revisions = ShowRevisions(RevisionEntries(entries.Revisions));
}

}  // namespace

namespace {

// Reads the descriptor to its end into `bytes`, refusing more than
// kMaxProjectFileSize bytes. `size` is the size a regular file had (a read
// that stops there is its end; any other short read need not be the end on
// every file system), or nothing for a pipe, which gives its data in pieces.
TFileRead ReadToEnd(int fd, std::string& bytes, std::optional<std::size_t> size)
{
    // One byte more than the size shows whether the file grew meanwhile.
    bytes.resize(size ? *size + 1 : 64 * 1024);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {  // it grew: read on in pieces, up to the limit
            if (used > static_cast<std::size_t>(kMaxProjectFileSize)) return {frTooLarge};
            bytes.resize(std::min<std::size_t>(used + 64 * 1024, kMaxProjectFileSize + 1));
        }
        const std::size_t wanted = bytes.size() - used;
        const ssize_t n = ::read(fd, bytes.data() + used, wanted);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {frFailed, errno};
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (size && used == *size && static_cast<std::size_t>(n) < wanted) break;
    }
    if (used > static_cast<std::size_t>(kMaxProjectFileSize)) return {frTooLarge};
    bytes.resize(used);
    return {frRead};
}

}  // namespace

TFileRead ReadProjectBytes(const std::string& path, std::string& bytes)
{
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? frMissing : frFailed, errno};
    if (S_ISDIR(status.st_mode)) return {frFolder};
    if (!S_ISREG(status.st_mode)) return {frNotRegular};
    if (status.st_size > kMaxProjectFileSize) return {frTooLarge};
    // The buffer before the descriptor.
    bytes.reserve(static_cast<std::size_t>(status.st_size) + 1);
    // No blocking open even if the name turned into a FIFO since stat.
    TDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.Fd < 0) return {frFailed, errno};
    if (::fstat(file.Fd, &status) != 0) return {frFailed, errno};
    if (!S_ISREG(status.st_mode)) return {frNotRegular};
    return ReadToEnd(file.Fd, bytes, static_cast<std::size_t>(status.st_size));
}

TFileRead ReadProjectStream(int fd, std::string& bytes) { return ReadToEnd(fd, bytes, std::nullopt); }

TDecoded DecodeProjectBytes(std::string& bytes, std::string& scratch)
{
    // UTF-16 has a NUL in every ASCII letter: told by its byte-order mark.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return dcUtf16;
    if (bytes.find('\0') != std::string::npos) return dcBinary;
    if (std::string_view(bytes).starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
    if (IsAscii(bytes) || IsUtf8AsQtReadsIt(bytes)) return dcText;
    const std::array<std::string, 128>* windows = WindowsCodePage();
    if (!windows) return dcNoCodePage;
    scratch.clear();
    // A letter of Windows-1250 is two or three bytes in UTF-8.
    scratch.reserve(bytes.size() + 2 * static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](char c) {
                                           return static_cast<unsigned char>(c) >= 0x80;
                                       })));
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            scratch += c;
            continue;
        }
        const std::string& letter = (*windows)[b - 0x80];
        if (letter.empty()) return dcNotText;
        scratch += letter;
    }
    bytes.swap(scratch);
    return dcText;
}

// Windows-1250 as the Windows version writes it, unless the text has a
// letter outside that code page, or its Windows-1250 bytes happen to be valid
// UTF-8 as well ("ĐŠ" is D0 8A, the UTF-8 of "Њ") and would be read back as
// UTF-8: then UTF-8 behind a byte-order mark, which the reader cannot mistake.
QByteArray ProjectFileBytes(const TPageValues& pages)
{
    const QString text = ProjectFileText(pages);
    QStringEncoder cp1250(kCodePage);
    if (cp1250.isValid()) {
        QByteArray bytes = cp1250.encode(text);
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (!cp1250.hasError() && (IsAscii(view) || !IsUtf8AsQtReadsIt(view))) return bytes;
    }
    return QByteArray(kByteOrderMark.data(), kByteOrderMark.size()) + text.toUtf8();
}

void SaveProjectFile(const QString& path, const TPageValues& pages) { WriteOutputFile(path, ProjectFileBytes(pages)); }

namespace {

// The project file's bytes over the pages: decoded, checked and laid over a
// copy, which replaces the pages only when all went well.
std::string LoadDecoded(std::string& bytes, const std::string& path, TPageValues& pages)
{
    const std::string file = "Datoteka " + Quoted(path);
    std::string scratch;
    switch (DecodeProjectBytes(bytes, scratch)) {
    case dcText:
        break;
    case dcUtf16:
        throw TKvError(file + " zapisana je kao UTF-16, spremite kao Windows-1250 ili UTF-8.");
    case dcBinary:
        throw TKvError(file + " nije projektna datoteka (sadrži binarne podatke).");
    case dcNoCodePage:
        throw TKvError(file + " nije u UTF-8, a kodna stranica Windows-1250 nije dostupna.");
    case dcNotText:
        throw TKvError(file + " nije tekstualna projektna datoteka.");
    }
    scratch = std::string();
    TProjectEntries entries;
    if (CollectEntries(bytes, entries, false) != cdProject)
        throw TKvError(file + " nije projektna datoteka (nema odjeljaka [Korvanta], [Input] ni [Layers]).");

    // More layers than a table holds would be dropped: the file is refused,
    // naming the table, as input the program cannot take.
    if (const int k = OverfullLayerSection(entries); k >= 0) {
        const std::string_view count = *entries.Layers[static_cast<std::size_t>(k)].Count;
        throw TFieldError(TLayerCell{k, kMaxLayers, 0},
                          file + " nije učitana: tablica slojeva \"" +
                              std::string(OptionText(static_cast<TLayerSetKind>(k))) + "\" ima više od " +
                              std::to_string(kMaxLayers) + " slojeva (Count=" + std::string(count) + "). " +
                              LayerCapacityText());
    }

    // A text longer than the window and the file accept is refused, naming it.
    CheckTextLengths(entries, file + " nije učitana: ");

    // A file cut short or missing a section would be computed as if whole,
    // with typical values for what it lost: refused. What an older file
    // lacks is named for the caller to show.
    TFileCheck check = CheckProjectText(bytes);
    if (!check.Damage.empty()) throw TKvError(check.Damage);

    // Everything is read; now lay it over a copy of the pages.
    TPageValues result = pages;
    LayEntries(entries, result);
    pages = std::move(result);
    return std::move(check.Missing);
}

}  // namespace

std::string LoadProjectFile(const QString& path, TPageValues& pages)
{
    return LoadProjectFile(QFile::encodeName(path).toStdString(), pages);
}

std::string LoadProjectFile(const std::string& path, TPageValues& pages)
{
    const std::string file = "Datoteka " + Quoted(path);
    std::string bytes;
    const TFileRead read = ReadProjectBytes(path, bytes);
    switch (read.Status) {
    case frRead:
        break;
    case frMissing:
        throw TKvError("Projektna datoteka " + Quoted(path) + " ne postoji.");
    case frFolder:
        throw TKvError(Quoted(path) + " je mapa, a ne projektna datoteka.");
    case frNotRegular:
        throw TKvError(Quoted(path) + " nije obična datoteka pa se ne može otvoriti kao projekt.");
    case frTooLarge:
        throw TKvError(file + " je prevelika za projektnu datoteku (više od 16 MiB).");
    case frFailed:
        throw TKvError(file + " ne može se pročitati: " + SystemErrorText(read.Error) + ".");
    }
    return LoadDecoded(bytes, path, pages);
}

std::string LoadProjectBytes(const QByteArray& bytes, const QString& name, TPageValues& pages)
{
    std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return LoadDecoded(text, name.toStdString(), pages);
}

}  // namespace kv
