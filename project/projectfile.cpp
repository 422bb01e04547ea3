#include "project/projectfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "calc/error.h"
#include "calc/report.h"
#include "calc/reportframe.h"
#include "fileio/outputfile.h"
#include "project/binding.h"
#include "project/text.h"

namespace kv {
namespace {

constexpr const char* kCodePage = "windows-1250";
constexpr int kLayerSets = 3;

// A value placed on one line of the file: a line break would start a new
// entry and a NUL would make the file unreadable, so control characters
// other than the tab become blanks.
QString OneLine(QString value)
{
    for (QChar& c : value)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) c = QLatin1Char(' ');
    return value;
}

std::string Quoted(const QString& path) { return "\"" + path.toStdString() + "\""; }

// --- Reading -------------------------------------------------------------

// Sections by lower-case name, entries by lower-case key; the first entry of
// a key wins.
using TSection = QHash<QString, QString>;
using TIniDocument = QHash<QString, TSection>;

// The text without leading and trailing blanks, as TrimBlanks, as a view.
QStringView TrimmedView(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= 0x20) text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= 0x20) text.chop(1);
    return text;
}

TIniDocument ParseIni(const QString& text)
{
    TIniDocument doc;
    TSection* section = nullptr;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at <= size) {
        qsizetype end = at;
        while (end < size && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
        const QStringView line = TrimmedView(QStringView(text).mid(at, end - at));
        if (end < size && text[end] == QLatin1Char('\r') && end + 1 < size && text[end + 1] == QLatin1Char('\n'))
            ++end;
        at = end + 1;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            section = &doc[TrimmedView(line.mid(1, line.size() - 2)).toString().toLower()];
            continue;
        }
        if (!section) continue;  // before the first section
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = TrimmedView(line.left(eq)).toString().toLower();
        // A control character inside a value becomes a blank, as saving
        // writes it: what a file shows is what saving it again keeps.
        // One look-up: a key that is new adds an entry, and only then is the value filled in.
        const qsizetype entries = section->size();
        QString& value = (*section)[key];
        if (section->size() != entries) value = OneLine(TrimmedView(line.mid(eq + 1)).toString());
    }
    return doc;
}

// The entry of a lower-case key.
QString Entry(const TIniDocument& doc, const QString& section, const QString& key, bool* found = nullptr)
{
    const auto s = doc.constFind(section);
    if (s != doc.constEnd()) {
        const auto e = s->constFind(key);
        if (e != s->constEnd()) {
            if (found) *found = true;
            return *e;
        }
    }
    if (found) *found = false;
    return {};
}

// The keys of Fields(), in its order, in lower case as the document holds them.
const std::vector<QString>& LowerCaseFieldKeys()
{
    static const std::vector<QString> keys = [] {
        std::vector<QString> lower;
        for (const TFieldDef& f : Fields()) lower.push_back(FromUtf8(f.Key).toLower());
        return lower;
    }();
    return keys;
}

// The common case, an ordinary file within the size limit that opens and
// reads without a fault, read with plain system calls. Nothing when anything
// is otherwise: ReadWholeFile then goes the careful way, which words the
// message.
std::optional<QByteArray> ReadOrdinaryFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status{};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxProjectFileSize)
        return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // One byte more than the size shows whether the file grew meanwhile.
    QByteArray bytes(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    bool failed = false;
    while (!failed && used <= kMaxProjectFileSize) {
        if (used == bytes.size()) bytes.resize(used + 64 * 1024);
        const ssize_t n = ::read(fd, bytes.data() + used, static_cast<std::size_t>(bytes.size() - used));
        if (n == 0) break;
        if (n < 0) failed = errno != EINTR;
        else used += n;
    }
    ::close(fd);
    if (failed || used > kMaxProjectFileSize) return std::nullopt;
    bytes.truncate(used);
    return bytes;
}

QByteArray ReadWholeFile(const QString& path)
{
    if (std::optional<QByteArray> bytes = ReadOrdinaryFile(path)) return *std::move(bytes);
    const QFileInfo info(path);
    if (!info.exists()) throw TKvError("Projektna datoteka " + Quoted(path) + " ne postoji.");
    if (info.isDir()) throw TKvError(Quoted(path) + " je mapa, a ne projektna datoteka.");
    // A device or a pipe could block or never end: only ordinary files are read.
    if (!info.isFile()) throw TKvError(Quoted(path) + " nije obična datoteka pa se ne može otvoriti kao projekt.");
    const std::string tooLarge = "Datoteka " + Quoted(path) + " je prevelika za projektnu datoteku (više od 16 MiB).";
    if (info.size() > kMaxProjectFileSize) throw TKvError(tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw TKvError("Datoteka " + Quoted(path) + " ne može se pročitati: " + file.errorString().toStdString());
    // Read straight into a buffer of the size the file has, with one byte
    // more that shows whether it grew meanwhile; a growing file is read on in
    // pieces, with the limit checked again.
    QByteArray bytes(info.size() + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(used + 64 * 1024);
        const qint64 n = file.read(bytes.data() + used, bytes.size() - used);
        if (n < 0 || file.error() != QFileDevice::NoError)
            throw TKvError("Datoteka " + Quoted(path) + " ne može se pročitati: " + file.errorString().toStdString());
        if (n == 0) break;
        used += n;
        if (used > kMaxProjectFileSize) throw TKvError(tooLarge);
    }
    bytes.truncate(used);
    return bytes;
}

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped),
// otherwise Windows-1250, the code page of the files of the Windows version.
QString DecodeProjectText(const QByteArray& bytes, const QString& path)
{
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF")) body = body.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    QStringDecoder cp1250(kCodePage);
    if (!cp1250.isValid())
        throw TKvError("Datoteka " + Quoted(path) + " nije u UTF-8, a kodna stranica Windows-1250 nije dostupna.");
    text = cp1250.decode(body);
    if (cp1250.hasError()) throw TKvError("Datoteka " + Quoted(path) + " nije tekstualna projektna datoteka.");
    return text;
}

// --- Reading many files ------------------------------------------------------

bool IsAscii(std::string_view text)
{
    unsigned char any = 0;
    for (const char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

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
// single-byte code page; nothing when Qt lacks it or refuses a byte (the
// careful way then words the message).
const std::array<std::string, 128>* WindowsCodePage()
{
    static const std::optional<std::array<std::string, 128>> table = []() -> std::optional<std::array<std::string, 128>> {
        std::array<std::string, 128> utf8;
        for (int b = 0x80; b <= 0xFF; ++b) {
            QStringDecoder cp1250(kCodePage);
            if (!cp1250.isValid()) return std::nullopt;
            const char byte = static_cast<char>(b);
            const QString text = cp1250.decode(QByteArrayView(&byte, 1));
            if (cp1250.hasError()) return std::nullopt;
            utf8[static_cast<std::size_t>(b - 0x80)] = text.toStdString();
        }
        return utf8;
    }();
    return table ? &*table : nullptr;
}

// The text in lower case at `out` (ASCII only), when it fits.
std::optional<std::string_view> LowerCase(std::string_view text, std::span<char> out)
{
    if (text.size() > out.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::string_view(out.data(), text.size());
}

// The field of a lower-case "Input" key, -1 when none. The program writes
// the fields in the order of Fields(), so the field after `previous` is
// tried first, then a sorted table of the keys.
int FieldOfLowerKey(std::string_view key, int previous)
{
    using TKey = std::pair<std::string, int>;
    static const auto tables = [] {
        std::pair<std::vector<std::string>, std::vector<TKey>> lower;  // by index, sorted
        for (const TFieldDef& f : Fields()) {
            std::string k(f.Key);
            LowerCase(f.Key, k);
            lower.first.push_back(k);
            lower.second.emplace_back(std::move(k), f.Index);
        }
        std::sort(lower.second.begin(), lower.second.end());
        return lower;
    }();
    const auto& [byIndex, sorted] = tables;
    if (const auto next = static_cast<std::size_t>(previous + 1); next < byIndex.size() && byIndex[next] == key)
        return static_cast<int>(next);
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), key,
                                     [](const TKey& entry, std::string_view k) { return entry.first < k; });
    return at != sorted.end() && at->first == key ? at->second : -1;
}

// The layer number of a lower-case key "l0" .. "l29", written as "l%1"
// writes it; -1 for any other key.
int LayerOfLowerKey(std::string_view key)
{
    if (key.size() < 2 || key.size() > 3 || key[0] != 'l' || (key.size() == 3 && key[1] == '0')) return -1;
    int j = 0;
    for (const char c : key.substr(1)) {
        if (c < '0' || c > '9') return -1;
        j = j * 10 + (c - '0');
    }
    return j < kMaxLayers ? j : -1;
}

}  // namespace

bool TProjectFileReader::Read(const std::string& path)
{
    // Only an ordinary file is opened: a device or a pipe could block.
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxProjectFileSize)
        return false;
    // One byte more than the size shows whether the file grew meanwhile.
    Bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t used = 0;
    // A read that stops at the size the file had is its end (no further call
    // needed to see it); any other short read need not be the end on every
    // file system, so reading goes on until a read of nothing.
    const auto size = static_cast<std::size_t>(status.st_size);
    while (used < Bytes.size()) {
        const std::size_t wanted = Bytes.size() - used;
        const ssize_t n = ::read(fd, Bytes.data() + used, wanted);
        if (n < 0 && errno == EINTR) continue;
        ok = n >= 0;
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
        if (used == size && static_cast<std::size_t>(n) < wanted) break;
    }
    // A file that grew is left to the careful way.
    ok = ok && used < Bytes.size();
    ::close(fd);
    if (!ok) return false;
    Bytes.resize(used);
    return Parse();
}

bool TProjectFileReader::Parse()
{
    if (Bytes.find('\0') != std::string::npos) return false;
    if (std::string_view(Bytes).starts_with("\xEF\xBB\xBF")) Bytes.erase(0, 3);
    // UTF-8 as it is; a file of the Windows version turned into UTF-8 once,
    // as DecodeProjectText reads it.
    if (!IsAscii(Bytes) && !IsUtf8AsQtReadsIt(Bytes)) {
        const std::array<std::string, 128>* windows = WindowsCodePage();
        if (!windows) return false;
        Utf8.clear();
        for (const char c : Bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) Utf8 += c;
            else Utf8 += (*windows)[b - 0x80];
        }
        Bytes.swap(Utf8);
    }
    char* const begin = Bytes.data();
    const std::string_view body(Bytes);

    Found = {};
    enum { sNone, sOther, sInput, sLayers };
    int section = sNone, layers = 0, field = -1;
    bool known = false;
    char lower[64];
    std::size_t at = 0;
    const std::size_t size = body.size();
    while (at <= size) {
        std::size_t end = at;
        while (end < size && body[end] != '\r' && body[end] != '\n') ++end;
        const std::string_view line = TrimBlanks(body.substr(at, end - at));
        if (end < size && body[end] == '\r' && end + 1 < size && body[end + 1] == '\n') ++end;
        at = end + 1;

        if (line.empty() || line.front() == ';') continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string_view name = TrimBlanks(line.substr(1, line.size() - 2));
            // A name beyond ASCII could read as a known one in lower case.
            if (!IsAscii(name)) return false;
            const std::optional<std::string_view> l = LowerCase(name, lower);
            section = sOther;
            if (l == "input") section = sInput;
            for (int k = 0; k < 3; ++k)
                if (l && l->size() == 7 && l->starts_with("layers") && (*l)[6] == '0' + k) section = sLayers, layers = k;
            known = known || section != sOther || l == "korvanta";
            continue;
        }
        if (section == sNone || section == sOther) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = TrimBlanks(line.substr(0, eq));
        if (!IsAscii(key)) return false;
        const std::optional<std::string_view> l = LowerCase(key, lower);
        if (!l) continue;
        std::optional<std::string_view>* slot = nullptr;
        if (section == sInput) {
            if (const int f = FieldOfLowerKey(*l, field); f >= 0) {
                field = f;
                slot = &Found.Fields[static_cast<std::size_t>(f)];
            }
        } else if (*l == "count") {
            slot = &Found.Layers[static_cast<std::size_t>(layers)].Count;
        } else if (const int j = LayerOfLowerKey(*l); j >= 0) {
            slot = &Found.Layers[static_cast<std::size_t>(layers)].Items[static_cast<std::size_t>(j)];
        }
        if (!slot || slot->has_value()) continue;  // the first entry of a key wins
        const std::string_view value = TrimBlanks(line.substr(eq + 1));
        // Control characters other than the tab become blanks, as OneLine.
        char* const text = begin + (value.data() - Bytes.data());
        for (std::size_t i = 0; i < value.size(); ++i)
            if (static_cast<unsigned char>(text[i]) < 0x20 && text[i] != '\t') text[i] = ' ';
        *slot = value;
    }
    return known;
}

QString FormatFileNumber(double value) { return QString::fromStdString(GeneralFormat(value, 12, 12, '.', 1)); }

bool IsTextKey(std::string_view key)
{
    const int i = FindField(key);
    return i >= 0 && Fields()[i].Key == key && Fields()[i].Kind == fkText;
}

QString ProjectFileText(const TPageValues& pages)
{
    QString out;
    auto line = [&](const QString& text) { out += text + QStringLiteral("\r\n"); };
    auto entry = [&](const QString& key, const QString& value) { line(key + QLatin1Char('=') + OneLine(value)); };

    line(QStringLiteral("[Korvanta]"));
    entry(QStringLiteral("Version"), QStringLiteral("1.0"));
    line({});

    line(QStringLiteral("[Input]"));
    for (const TFieldDef& f : Fields()) {
        const TFieldValue& v = pages.Fields[f.Index];
        QString value;
        if (f.Kind == fkChoice) {
            value = QString::number(v.Choice.value_or(-1));
        } else if (f.Kind == fkSwitch) {
            value = v.Switch ? QStringLiteral("1") : QStringLiteral("0");
        } else if (IsTextKey(f.Key)) {
            value = v.Text;
        } else {
            value = v.Text;
            value.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        entry(FromUtf8(f.Key), value);
    }
    line({});

    for (int k = 0; k < kLayerSets; ++k) {
        line(QStringLiteral("[Layers%1]").arg(k));
        const TLayerSet set = ReadLayerGrid(pages.Grids[k]);
        entry(QStringLiteral("Count"), QString::number(set.Count));
        for (int j = 0; j < set.Count; ++j) {
            const TLayer& layer = set.Items[static_cast<std::size_t>(j)];
            QString name = QString::fromStdString(layer.Name);
            name.replace(QLatin1Char('|'), QLatin1Char('/'));
            entry(QStringLiteral("L%1").arg(j), name + QLatin1Char('|') + FormatFileNumber(layer.d) +
                                                    QLatin1Char('|') + FormatFileNumber(layer.gamma) +
                                                    QLatin1Char('|') + FormatFileNumber(layer.g));
        }
        line({});
    }
    return out;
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
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void SaveProjectFile(const QString& path, const TPageValues& pages)
{
    WriteOutputFile(path, ProjectFileBytes(pages));
}

void LoadProjectFile(const QString& path, TPageValues& pages) { LoadProjectBytes(ReadWholeFile(path), path, pages); }

void LoadProjectBytes(const QByteArray& bytes, const QString& path, TPageValues& pages)
{
    if (bytes.contains('\0'))
        throw TKvError("Datoteka " + Quoted(path) + " nije projektna datoteka (sadrži binarne podatke).");
    const TIniDocument doc = ParseIni(DecodeProjectText(bytes, path));
    const QString input = QStringLiteral("input");
    bool known = doc.contains(QStringLiteral("korvanta")) || doc.contains(input);
    for (int k = 0; k < kLayerSets; ++k) known = known || doc.contains(QStringLiteral("layers%1").arg(k));
    if (!known)
        throw TKvError("Datoteka " + Quoted(path) +
                       " nije projektna datoteka (nema odjeljaka [Korvanta], [Input] ni [Layers]).");

    // Everything is read; now lay it over a copy of the pages.
    TPageValues result = pages;
    const std::vector<QString>& keys = LowerCaseFieldKeys();
    for (std::size_t i = 0; i < Fields().size(); ++i) {
        const TFieldDef& f = Fields()[i];
        bool found = false;
        const QString value = Entry(doc, input, keys[i], &found);
        TFieldValue& v = result.Fields[f.Index];
        if (!found) {
            // A file without the identification (the Windows version wrote
            // none) leaves it empty rather than another project's.
            if (std::any_of(kIdentificationFields.begin(), kIdentificationFields.end(),
                            [&](const TIdentificationField& id) { return id.Key == f.Key; }))
                v.Text.clear();
            continue;
        }
        switch (f.Kind) {
        case fkChoice:
            SetChoice(result, f.Key, ReadInteger(value, 0));
            break;
        case fkSwitch:
            v.Switch = ReadInteger(value, 0) != 0;
            break;
        case fkText:
        case fkNumber:
        case fkInteger:
            v.Text = value;
            if (!IsTextKey(f.Key)) v.Text.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
            break;
        }
    }
    for (int k = 0; k < kLayerSets; ++k) {
        const QString section = QStringLiteral("layers%1").arg(k);
        const int n = std::min(kMaxLayers, ReadInteger(Entry(doc, section, QStringLiteral("count")), 0));
        TLayerSet set;
        for (int j = 0; j < n; ++j) {
            const QString value = Entry(doc, section, QStringLiteral("l%1").arg(j));
            QStringList parts;
            if (!value.isEmpty()) parts = value.split(QLatin1Char('|'));
            while (parts.size() < 4) parts.append(QStringLiteral("0"));
            AddLayer(set, parts[0].toStdString(), ParseNumberOr(parts[1], 0), ParseNumberOr(parts[2], 0),
                     ParseNumberOr(parts[3], 0));
        }
        result.Grids[k] = ShowLayerSet(set);
    }
    pages = std::move(result);
}

}  // namespace kv
