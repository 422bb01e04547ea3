#include "cli/projectinput.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/blocks.h"
#include "calc/error.h"
#include "calc/report.h"
#include "fileio/outputfile.h"
#include "project/binding.h"
#include "project/projectfile.h"

namespace kv {
namespace {

// Reads the descriptor to its end, within the project file limit; `subject`
// names what is read in the messages.
QByteArray ReadToEnd(int fd, const std::string& subject)
{
    std::string bytes;
    const TFileRead read = ReadProjectStream(fd, bytes);
    if (read.Status == frTooLarge)
        throw TKvError(subject + " je prevelik za projektnu datoteku (više od 16 MiB).");
    if (read.Status != frRead)
        throw TKvError(subject + " ne može se pročitati: " + SystemErrorText(read.Error) + ".");
    return QByteArray::fromStdString(bytes);
}

// A name that is neither an ordinary file nor a folder, but exists: a pipe
// (/dev/stdin, a named pipe, <(...)), a socket or a device.
bool IsStream(const std::string& file)
{
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string LoadCliProject(const std::string& file, TPageValues& pages)
{
    if (file == "-") {
        if (IsClosedDescriptor(STDIN_FILENO))
            throw TKvError("Projekt sa standardnog ulaza ne može se pročitati: standardni ulaz je zatvoren.");
        return LoadProjectBytes(ReadToEnd(STDIN_FILENO, "Projekt sa standardnog ulaza"), QStringLiteral("-"), pages);
    }
    if (!IsStream(file)) {
        return LoadProjectFile(file, pages);
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw TKvError("Datoteka " + Quoted(file) + " ne može se pročitati: " + SystemErrorText(errno) + ".");
    QByteArray bytes;
    try {
        bytes = ReadToEnd(fd, "Projekt iz datoteke " + Quoted(file));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return LoadProjectBytes(bytes, QString::fromStdString(file), pages);
}

TFieldSetting ParseFieldSetting(const std::string& argument)
{
    const std::size_t eq = argument.find('=');
    if (eq == std::string::npos)
        throw TKvError("Opcija --set traži KLJUČ=VRIJEDNOST, a ne " + Quoted(argument) + ".");
    const std::string key = argument.substr(0, eq), value = argument.substr(eq + 1);
    const int index = FindField(key);
    if (index < 0)
        throw TKvError("Opcija --set: nepoznato polje " + Quoted(key) + " (polja i njihove ključeve ispisuje --fields).");
    const TFieldDef& field = Fields()[static_cast<std::size_t>(index)];
    const std::string name = "Opcija --set " + std::string(field.Key) + ": ";
    TFieldSetting setting{index, QString::fromStdString(value)};
    switch (field.Kind) {
    case fkText:
        break;
    case fkNumber:
    case fkInteger: {
        // The field's own reading of its edit, and its message.
        TPageValues probe;
        probe.Fields[static_cast<std::size_t>(field.Index)].Text = setting.Value;
        try {
            if (field.Kind == fkInteger) (void)GetInteger(probe, field.Key);
            else (void)GetNumber(probe, field.Key);
        } catch (const TKvError& e) {
            throw TKvError(name + e.what() + " (" + Quoted(value) + ").");
        }
        break;
    }
    case fkChoice:
    case fkSwitch: {
        const int count = field.Kind == fkChoice ? static_cast<int>(field.Options.size()) : 2;
        int n = -1;
        const auto res = std::from_chars(value.data(), value.data() + value.size(), n);
        if (res.ec == std::errc{} && res.ptr == value.data() + value.size() && n >= 0 && n < count) break;
        if (field.Kind == fkSwitch)
            throw TKvError(name + "vrijednost je 0 (ne) ili 1 (da), a ne " + Quoted(value) + ".");
        std::string options;
        for (int i = 0; i < count; ++i)
            options += (i ? ", " : "") + std::to_string(i) + " " +
                       TypesetText(field.Options[static_cast<std::size_t>(i)]);
        throw TKvError(name + Quoted(value) + " nije redni broj ponuđene mogućnosti (" + options + ").");
    }
    }
    return setting;
}

void ApplyFieldSettings(const std::vector<TFieldSetting>& settings, TPageValues& pages)
{
    const QChar separator = QLatin1Char(DecimalSeparator());
    for (const TFieldSetting& s : settings) {
        const TFieldDef& field = Fields()[static_cast<std::size_t>(s.Field)];
        TFieldValue& value = pages.Fields[static_cast<std::size_t>(field.Index)];
        switch (field.Kind) {
        case fkText:
            value.Text = s.Value;
            break;
        case fkNumber:
        case fkInteger:
            value.Text = s.Value;
            value.Text.replace(QLatin1Char('.'), separator).replace(QLatin1Char(','), separator);
            break;
        case fkChoice:
            SetChoice(pages, field.Key, s.Value.toInt());
            break;
        case fkSwitch:
            value.Switch = s.Value == QLatin1String("1");
            break;
        }
    }
}

std::string FieldListing()
{
    std::string text;
    for (const TFieldDef& f : Fields()) {
        std::string kind, label = TypesetText(f.Label);
        if (label.ends_with(':')) label.pop_back();  // the label of an edit: "Oblik krova:"
        switch (f.Kind) {
        case fkText:
            kind = "tekst";
            break;
        case fkNumber:
        case fkInteger:
            kind = f.Kind == fkNumber ? "broj" : "cijeli broj";
            if (!f.Unit.empty() && f.Unit != "-") kind += " [" + TypesetText(f.Unit) + "]";
            break;
        case fkChoice:
            kind = "izbor 0-" + std::to_string(f.Options.size() - 1);
            for (std::size_t i = 0; i < f.Options.size(); ++i)
                label += (i ? "; " : ": ") + std::to_string(i) + " " + TypesetText(f.Options[i]);
            break;
        case fkSwitch:
            kind = "da/ne 0-1";
            break;
        }
        text.append(f.Key).append("\t").append(kind).append("\t").append(label).append("\n");
    }
    return text;
}

}  // namespace kv
