#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "calc/blocks.h"
#include "calc/calculate.h"
#include "calc/reportframe.h"
#include "calc/scope.h"
#include "calc/version.h"
#include "cli/batch.h"
#include "cli/json.h"
#include "cli/loadscsv.h"
#include "cli/projectinput.h"
#include "project/binding.h"
#include "project/listing.h"
#include "project/pagevalues.h"
#include "project/projectfile.h"
#include "draw/draw.h"
#include "draw/png.h"
#include "draw/svg.h"
#include "fileio/outputfile.h"
#include "print/layout.h"
#include "word/export.h"
#include "xlsx/workbook.h"

namespace kv {
namespace {

constexpr const char* kUsage =
    "Upotreba: korvanta-cli [opcije] [PROJEKT.kvr | -]\n"
    "Analiza opterećenja građevine prema HRN EN 1990/1991/1997/1998.\n"
    "PROJEKT.kvr se učitava preko tipičnih vrijednosti, kao naredbom Otvori; \"-\"\n"
    "čita projekt sa standardnog ulaza, a cijev ili uređaj (/dev/stdin) zadan kao\n"
    "datoteka čita se do kraja (najviše 16 MiB).\n"
    "\n"
    "  --type N                polazi od tipičnih vrijednosti vrste građevine N\n"
    "                          (0 obiteljska kuća, 1 višekatna zgrada, 2 hala); zadano 0\n"
    "  --decimal-separator C   ',' ili '.'; zadano: separator sustava (LC_NUMERIC)\n"
    "  --set KLJUČ=VRIJEDNOST  mijenja jedno polje projekta prije proračuna (može se\n"
    "                          ponoviti; s --jsonl u svakom projektu): KLJUČ kao u\n"
    "                          odjeljku [Input] projektne datoteke; broj s točkom\n"
    "                          ili zarezom, izbor kao redni broj od 0, da/ne kao 1\n"
    "                          ili 0; s --save sprema se promijenjeni projekt\n"
    "  --fields                polja koja --set mijenja: ključ, vrsta i opis, jedno\n"
    "                          po retku\n"
    "  --lines DATOTEKA        retci izvještaja s oznakama, jedan po retku\n"
    "  --report DATOTEKA       izvještaj kao običan tekst\n"
    "  --json DATOTEKA         zapis rezultata kao JSON (s nizom napomena \"Warnings\")\n"
    "  --loads DATOTEKA        slučajevi opterećenja po razinama kao tablica CSV\n"
    "                          (razina, z, slučaj, Fx, Fy, Fz, Mz; decimalna točka)\n"
    "                          za unos u program za proračun konstrukcije\n"
    "  --save DATOTEKA.kvr     projektna datoteka izračunatog projekta\n"
    "  --compare STARI.kvr     dodaje izvještaju \"Prilog E. Izmjene u odnosu na\n"
    "                          prethodnu reviziju\": promijenjeni ulazni podaci i\n"
    "                          glavni rezultati prema projektu prethodne revizije\n"
    "  --figures MAPA          sedam crteža kao PNG (building.png ... earth.png);\n"
    "                          mapa se stvara ako ne postoji\n"
    "  --svg                   uz --figures i sedam crteža kao SVG (building.svg ...\n"
    "                          earth.svg), vektorski, s tekstom kao tekstom\n"
    "  --docx DATOTEKA         izvještaj kao Word dokument (.docx) s crtežima\n"
    "  --pdf DATOTEKA          izvještaj kao PDF dokument sa stranicama, sadržajem\n"
    "                          i crtežima\n"
    "  --xlsx DATOTEKA         radna knjiga Excel (.xlsx): svaka tablica izvještaja\n"
    "                          na svom listu, brojevi kao brojevi; listovi Etaže,\n"
    "                          Zid (uz podrumski zid) i Projekt\n"
    "  --jsonl DATOTEKA        računa sve zadane projektne datoteke (PROJEKT.kvr...)\n"
    "                          usporedno i piše za svaku jedan redak JSON-a:\n"
    "                          rezultate ili razlog neuspjeha (status \"ok\",\n"
    "                          \"invalid\" ili \"unreadable\"), redom zadanih datoteka\n"
    "  --jobs N, -j N          s --jsonl najviše N projekata istodobno; zadano: broj\n"
    "                          jezgri procesora\n"
    "  --help                  ova pomoć\n"
    "  --version               inačica programa\n"
    "\n"
    "DATOTEKA \"-\" je standardni izlaz, a samo jedan izlaz može ići na njega. Bez\n"
    "izlazne opcije ispisuje se izvještaj. Izlaz ne smije biti ulazna datoteka.\n"
    "Opcija se može zadati i kao --opcija=vrijednost; \"--\" završava opcije (svaki\n"
    "argument iza nje je projektna datoteka).\n"
    "Zapis rezultata (--json, --jsonl) opisuje shema JSON\n"
    "/usr/share/korvanta/korvanta-results.schema.json.\n"
    "Izlazni status: 0 gotovo; 1 ulazni podaci odbijeni; 2 greška upotrebe ili datoteke\n"
    "(i kad se standardni izlaz ne može zapisati). Kad čitač zatvori cijev, program\n"
    "završava signalom SIGPIPE kao drugi alati (status 141 u ljusci); ako se SIGPIPE\n"
    "zanemaruje, to je greška sa statusom 2.\n"
    "S --jsonl: 0 svi projekti izračunati; 1 neki odbijeni; 2 neki nečitljivi.\n"
    "Građevina izvan granica primjene pojednostavljenih postupaka računa se; svaka\n"
    "napomena ide na standardnu grešku kao \"korvanta-cli: upozorenje: ...\", a status\n"
    "ostaje 0.\n";

struct TOptions {
    int Type = btFamilyHouse;
    std::optional<char> Separator;
    std::string LinesPath, ReportPath, JsonPath, SavePath, FiguresDir, DocxPath, PdfPath, XlsxPath, ProjectPath;
    std::string LoadsPath;
    std::string ComparePath;  // --compare: the previous revision's project
    std::string JsonlPath;
    unsigned Jobs = 0;  // --jsonl workers; 0: one a core
    std::vector<std::string> BatchFiles;  // every project file, with --jsonl
    bool Svg = false;  // the figures as SVG beside the PNG files
    std::vector<TFieldSetting> Settings;  // --set, in the order given
    bool Help = false, Version = false, ListFields = false;
};

// Whether any output option is given, and whether one of them draws (the
// figures, the Word and PDF reports need a running Gui application).
bool NeedsGui(const TOptions& o) { return !o.FiguresDir.empty() || !o.DocxPath.empty() || !o.PdfPath.empty(); }
bool HasOutput(const TOptions& o)
{
    return !o.LinesPath.empty() || !o.ReportPath.empty() || !o.JsonPath.empty() || !o.SavePath.empty() ||
           !o.XlsxPath.empty() || !o.LoadsPath.empty() || NeedsGui(o);
}

// The output files of the options, with the option that names each.
std::vector<std::pair<const char*, const std::string*>> OutputFiles(const TOptions& o)
{
    std::vector<std::pair<const char*, const std::string*>> files{
        {"--lines", &o.LinesPath}, {"--report", &o.ReportPath}, {"--json", &o.JsonPath}, {"--save", &o.SavePath},
        {"--docx", &o.DocxPath},   {"--pdf", &o.PdfPath},       {"--xlsx", &o.XlsxPath}, {"--jsonl", &o.JsonlPath},
        {"--loads", &o.LoadsPath}};
    std::erase_if(files, [](const auto& f) { return f.second->empty(); });
    return files;
}

struct TUsageError {
    std::string Message;
};

// One project file, or with --jsonl any number of them and no other output.
void CheckProjectFiles(TOptions& o)
{
    if (o.JsonlPath.empty()) {
        if (o.BatchFiles.size() > 1) throw TUsageError{"Zadano je više projektnih datoteka: " + o.BatchFiles[1]};
        if (!o.BatchFiles.empty()) o.ProjectPath = o.BatchFiles.front();
        o.BatchFiles.clear();
        return;
    }
    if (HasOutput(o))
        throw TUsageError{"Opcija --jsonl ne može se kombinirati s --lines, --report, --json, --save, --figures, "
                          "--docx, --pdf, --xlsx ni --loads."};
    if (!o.ComparePath.empty())
        throw TUsageError{"Opcija --compare dodaje prilog izvještaju i ne može se kombinirati s --jsonl."};
    if (o.BatchFiles.empty()) throw TUsageError{"Opcija --jsonl traži barem jednu projektnu datoteku."};
    if (std::count(o.BatchFiles.begin(), o.BatchFiles.end(), "-") > 1)
        throw TUsageError{"Standardni ulaz može se pročitati samo jednom, a \"-\" je zadan više puta."};
}

// A whole number from min to max, or nothing.
std::optional<int> WholeNumber(const std::string& text, int min, int max)
{
    int n = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), n);
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size() || n < min || n > max) return std::nullopt;
    return n;
}

TOptions ParseArgs(const std::vector<std::string>& args)
{
    TOptions o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {  // a project file
            o.BatchFiles.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // "--opt=value" is "--opt value"; "-jN" is "-j N".
        std::optional<std::string> attached;
        if (const std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        } else if (a.starts_with("-j") && a.size() > 2) {
            attached = a.substr(2);
            a = "-j";
        }
        auto value = [&]() -> std::string {
            if (attached) return *std::exchange(attached, std::nullopt);
            if (i + 1 >= args.size()) throw TUsageError{"Opcija " + a + " traži vrijednost."};
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--version") {
            o.Version = true;
        } else if (a == "--fields") {
            o.ListFields = true;
        } else if (a == "--set") {
            try {
                o.Settings.push_back(ParseFieldSetting(value()));
            } catch (const TKvError& e) {
                throw TUsageError{e.what()};
            }
        } else if (a == "--svg") {
            o.Svg = true;
        } else if (a == "--type") {
            const std::string v = value();
            const std::optional<int> type = WholeNumber(v, 0, 2);
            if (!type) throw TUsageError{"Vrsta građevine mora biti 0, 1 ili 2, a ne \"" + v + "\"."};
            o.Type = *type;
        } else if (a == "--decimal-separator") {
            const std::string v = value();
            if (v != "," && v != ".")
                throw TUsageError{"Decimalni separator mora biti ',' ili '.', a ne \"" + v + "\"."};
            o.Separator = v[0];
        } else if (a == "--jobs" || a == "-j") {
            const std::string v = value();
            const std::optional<int> jobs = WholeNumber(v, 1, 4096);
            if (!jobs) throw TUsageError{"Broj poslova mora biti cijeli broj od 1 do 4096, a ne \"" + v + "\"."};
            o.Jobs = static_cast<unsigned>(*jobs);
        } else if (a == "--lines" || a == "--report" || a == "--json" || a == "--save") {
            std::string& path = a == "--lines"    ? o.LinesPath
                                : a == "--report" ? o.ReportPath
                                : a == "--json"   ? o.JsonPath
                                                  : o.SavePath;
            path = value();
            if (path.empty()) throw TUsageError{"Opcija " + a + " traži naziv datoteke ili \"-\"."};
        } else if (a == "--loads") {
            o.LoadsPath = value();
            if (o.LoadsPath.empty()) throw TUsageError{"Opcija --loads traži naziv datoteke ili \"-\"."};
        } else if (a == "--compare") {
            o.ComparePath = value();
            if (o.ComparePath.empty() || o.ComparePath == "-")
                throw TUsageError{"Opcija --compare traži naziv projektne datoteke prethodne revizije."};
        } else if (a == "--figures") {
            o.FiguresDir = value();
            if (o.FiguresDir.empty() || o.FiguresDir == "-")
                throw TUsageError{"Opcija --figures traži naziv mape (crteži ne idu na standardni izlaz)."};
        } else if (a == "--docx") {
            o.DocxPath = value();
            if (o.DocxPath.empty() || o.DocxPath == "-")
                throw TUsageError{"Opcija --docx traži naziv datoteke (Word dokument ne ide na standardni izlaz)."};
        } else if (a == "--pdf") {
            o.PdfPath = value();
            if (o.PdfPath.empty() || o.PdfPath == "-")
                throw TUsageError{"Opcija --pdf traži naziv datoteke (PDF dokument ne ide na standardni izlaz)."};
        } else if (a == "--xlsx") {
            o.XlsxPath = value();
            if (o.XlsxPath.empty() || o.XlsxPath == "-")
                throw TUsageError{"Opcija --xlsx traži naziv datoteke (radna knjiga ne ide na standardni izlaz)."};
        } else if (a == "--jsonl") {
            o.JsonlPath = value();
            if (o.JsonlPath.empty()) throw TUsageError{"Opcija --jsonl traži naziv datoteke ili \"-\"."};
        } else {
            throw TUsageError{"Nepoznata opcija: " + args[i]};
        }
        if (attached) throw TUsageError{"Opcija " + a + " ne prima vrijednost: " + args[i]};
    }
    if (o.Svg && o.FiguresDir.empty())
        throw TUsageError{"Opcija --svg piše crteže uz --figures MAPA, a ta opcija nije zadana."};
    if (o.Jobs != 0 && o.JsonlPath.empty())
        throw TUsageError{"Opcija --jobs (-j) određuje poslove uz --jsonl DATOTEKA, a ta opcija nije zadana."};
    // Two texts on standard output at once would run into each other.
    std::string toStdout;
    for (const auto& [option, path] : OutputFiles(o)) {
        if (*path != "-") continue;
        if (!toStdout.empty())
            throw TUsageError{"Samo jedan izlaz može ići na standardni izlaz, a zadani su " + toStdout + " - i " +
                              option + " -."};
        toStdout = option;
    }
    CheckProjectFiles(o);
    return o;
}

// An output that is an input file would replace the project before (or
// while) it is read: refused before anything is written.
void CheckOutputsAreNotInputs(const TOptions& o)
{
    std::vector<std::string> inputs = o.ProjectPath.empty() ? o.BatchFiles : std::vector{o.ProjectPath};
    if (!o.ComparePath.empty()) inputs.push_back(o.ComparePath);
    std::vector<std::pair<const char*, std::string>> outputs;
    for (const auto& [option, path] : OutputFiles(o)) outputs.emplace_back(option, *path);
    // --figures writes seven (with --svg fourteen) files of fixed names into its folder.
    if (!o.FiguresDir.empty())
        for (std::string_view figure : FigureNames)
            for (const char* extension : {".png", ".svg"})
                if (o.Svg || extension == std::string_view(".png"))
                    outputs.emplace_back("--figures", (std::filesystem::path(o.FiguresDir) / (std::string(figure) + extension)).string());
    for (const auto& [option, path] : outputs) {
        struct stat out {};
        if (path == "-" || ::stat(path.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) continue;
        for (const std::string& input : inputs) {
            struct stat in {};
            if ((input == "-" ? ::fstat(STDIN_FILENO, &in) : ::stat(input.c_str(), &in)) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
                throw TUsageError{std::string("Izlazna datoteka opcije ") + option + " \"" + path +
                                  "\" je ulazna projektna datoteka \"" + input + "\"; ne piše se preko nje."};
        }
    }
}

// Qt warns on stderr when XDG_RUNTIME_DIR is not set (cron, ssh, containers)
// and goes on with a folder of its own: nothing the user can act on, so that
// one warning is dropped. Every other message goes to the handler before.
QtMessageHandler PreviousHandler = nullptr;
void DropRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (PreviousHandler) PreviousHandler(type, context, message);
}

// Text in the drawings needs a QGuiApplication: one is started on the
// offscreen platform when the caller does not run one already.
std::unique_ptr<QGuiApplication> StartGuiApplication()
{
    if (QCoreApplication::instance()) return nullptr;
    static const bool quiet = [] {
        PreviousHandler = qInstallMessageHandler(DropRuntimeDirWarning);
        return true;
    }();
    (void)quiet;
    static int argc = 1;
    static char name[] = "korvanta-cli";
    static char* argv[] = {name, nullptr};
    // Never a display: a platform named in the environment (xcb without a
    // display) would end the program.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text.append(l).append("\n");
    return text;
}

// The folders of `dir` that do not exist yet, innermost first.
std::vector<std::filesystem::path> MissingFolders(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    for (std::filesystem::path at = dir.lexically_normal(); !at.empty() && !std::filesystem::exists(at, ec);
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    return missing;
}

// Draws the seven figures into `dir` as <name>.png, and with `svg` as
// <name>.svg as well, creating the folder. All or nothing: the files take
// their places as one set (CommitTogether), whatever ends the program
// meanwhile, and a folder made for them is removed again when one fails. The graphics need a
// QGuiApplication (StartGuiApplication).
void WriteFigures(const std::string& dir, bool svg, const TInput& input, const TResults& results)
{
    const std::vector<std::filesystem::path> created = MissingFolders(dir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        throw TKvError("Mapa \"" + dir + "\" ne može se stvoriti: " +
                       (ec ? SystemErrorText(ec.value()) : std::string("to nije mapa")) + ".");
    try {
        std::vector<std::unique_ptr<TOutputFile>> files;
        auto add = [&](std::string_view figure, const char* extension, const QByteArray& bytes) {
            files.push_back(std::make_unique<TOutputFile>(
                (std::filesystem::path(dir) / (std::string(figure) + extension)).string()));
            files.back()->Write(bytes);
        };
        QImage bitmap;
        for (std::string_view figure : FigureNames) {
            DrawFigure(figure, bitmap, input, results);
            const std::optional<QByteArray> png = EncodePng(bitmap);
            if (!png) throw TKvError("Crtež \"" + std::string(figure) + "\" ne može se spremiti kao PNG.");
            add(figure, ".png", *png);
            if (svg) add(figure, ".svg", FigureSvg(figure, input, results));
        }
        std::vector<TOutputFile*> set;
        for (const auto& file : files) set.push_back(file.get());
        CommitTogether(set);
    } catch (...) {
        for (const std::filesystem::path& folder : created) std::filesystem::remove(folder, ec);
        throw;
    }
}

}  // namespace

char LocaleDecimalSeparator()
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    char separator = '.';
    if (std::setlocale(LC_NUMERIC, "")) {
        const char* point = std::localeconv()->decimal_point;
        if (point && (point[0] == ',' || point[0] == '.') && point[1] == '\0') separator = point[0];
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    return separator;
}

void WriteStdout(std::ostream& out, std::string_view text)
{
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) throw TKvError(StdoutError());
}

std::string StdoutError()
{
    const int error = errno;
    const std::string cause = IsClosedDescriptor(STDOUT_FILENO) ? std::string("standardni izlaz je zatvoren")
                              : error                            ? SystemErrorText(error)
                                                                 : std::string();
    return std::string("Standardni izlaz ne može se zapisati") + (cause.empty() ? "" : ": " + cause) +
           "; izlaz je izgubljen.";
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    TOptions o;
    try {
        o = ParseArgs(args);
        CheckOutputsAreNotInputs(o);
    } catch (const TUsageError& e) {
        err << "korvanta-cli: " << e.Message << "\n" << "Pokrenite 'korvanta-cli --help' za upute.\n";
        return exUsage;
    }
    try {
        if (o.Help) {
            WriteStdout(out, kUsage);
            return exDone;
        }
        if (o.Version) {  // as GNU tools say it
            WriteStdout(out, "korvanta-cli (" + std::string(kProgramName) + ") " + std::string(kProgramVersion) + "\n");
            return exDone;
        }
        if (o.ListFields) {
            WriteStdout(out, FieldListing());
            return exDone;
        }
    } catch (const TKvError& e) {
        err << "korvanta-cli: " << e.what() << "\n";
        return exUsage;
    }
    SetDecimalSeparator(o.Separator.value_or(LocaleDecimalSeparator()));
    if (!o.JsonlPath.empty()) return RunBatch(o.JsonlPath, o.BatchFiles, o.Type, o.Settings, o.Jobs, out, err);

    // The pages as the desktop program fills them: the typical values of the
    // building type at start-up, then the project file laid over them (Open).
    // --set changes fields of what is there.
    TPageValues pages = NewProjectPages(o.Type);
    std::vector<TScopeNote> notes;  // what the project file lacks, then the scope notes
    if (!o.ProjectPath.empty()) {
        try {
            if (const std::string missing = LoadCliProject(o.ProjectPath, pages); !missing.empty()) {
                notes.push_back(MissingKeysNote(missing));
                err << "korvanta-cli: upozorenje: " << missing << "\n";
            }
        } catch (const TFieldError& e) {  // read, but holding input the program cannot take
            err << "korvanta-cli: " << e.what() << "\n";
            return exRejected;
        } catch (const TKvError& e) {
            err << "korvanta-cli: " << e.what() << "\n";
            return exUsage;
        }
    }
    ApplyFieldSettings(o.Settings, pages);

    // Calculate: the record read from the pages, then the calculation.
    TInput input;
    TResults results;
    TReportLines lines;
    TTableNumbers numbers;  // the exact values of the report's table numbers, for the workbook
    try {
        ReadInput(pages, input);
        const TInputListing listing = InputListing(input);
        Calculate(input, results, &lines, &listing, &numbers);
    } catch (const TKvError& e) {
        err << "korvanta-cli: " << e.what() << "\n";
        return exRejected;
    }
    // The previous revision, read and calculated as this project is: what
    // changed goes into the report as its last appendix.
    if (!o.ComparePath.empty()) {
        TPageValues previousPages = NewProjectPages(o.Type);
        TInput previous;
        TResults previousResults;
        TReportLines previousLines;
        try {
            if (const std::string missing = LoadCliProject(o.ComparePath, previousPages); !missing.empty()) {
                notes.push_back(MissingKeysNote("Prethodna revizija: " + missing));
                err << "korvanta-cli: upozorenje: Prethodna revizija: " << missing << "\n";
            }
            ReadInput(previousPages, previous);
            CalculateReport(previous, previousResults, previousLines);
        } catch (const TKvError& e) {
            err << "korvanta-cli: Prethodna revizija (--compare): " << e.what() << "\n";
            return exUsage;
        }
        AppendChangesAppendix(previous, previousResults, input, results, lines);
    }
    // A building outside a limit of the simplified rules is still computed;
    // each note goes to stderr and into the JSON, and the run succeeds.
    for (const TScopeNote& note : ScopeNotes(input, results)) {
        err << "korvanta-cli: upozorenje: " << TypesetText(note.Text) << "\n";
        notes.push_back(note);
    }

    if (!HasOutput(o)) o.ReportPath = "-";
    struct TOutput {
        const std::string& Path;
        std::string Content;
    };
    std::vector<TOutput> outputs;
    try {
        if (!o.LinesPath.empty()) outputs.push_back({o.LinesPath, JoinLines(lines)});
        if (!o.ReportPath.empty()) outputs.push_back({o.ReportPath, JoinLines(RenderReport(lines, input.ProjectName))});
        if (!o.JsonPath.empty()) outputs.push_back({o.JsonPath, ResultsToJson(input, results, notes)});
        if (!o.SavePath.empty()) {
            std::string bytes = ProjectFileBytes(pages).toStdString();
            // A file the program would refuse to read is not written.
            if (bytes.size() > static_cast<std::size_t>(kMaxProjectFileSize))
                throw TKvError("Projekt se ne sprema u \"" + o.SavePath +
                               "\": projektna datoteka bila bi veća od 16 MiB, a takva se ne može otvoriti.");
            outputs.push_back({o.SavePath, std::move(bytes)});
        }
        if (!o.XlsxPath.empty()) outputs.push_back({o.XlsxPath, WorkbookBytes({lines, numbers, input, results}, o.XlsxPath)});
        if (!o.LoadsPath.empty()) outputs.push_back({o.LoadsPath, LoadCasesCsv(ModelLoads(input, results))});
        for (const TOutput& output : outputs) {
            if (output.Path == "-") {
                WriteStdout(out, output.Content);
            } else {
                out.flush();  // what went to stdout before comes first on /dev/stdout too
                WriteOutputFile(output.Path, output.Content);
            }
        }
        if (NeedsGui(o)) {
            const std::unique_ptr<QGuiApplication> app = StartGuiApplication();
            if (!o.FiguresDir.empty()) WriteFigures(o.FiguresDir, o.Svg, input, results);
            // The title page's required fields left empty: named once.
            if (const std::string missing = MissingTitleFieldsWarning(input);
                !missing.empty() && (!o.DocxPath.empty() || !o.PdfPath.empty()))
                err << "korvanta-cli: upozorenje: " << missing << "\n";
            if (!o.DocxPath.empty()) ExportToWord({lines, input, results, ReportLogo(), o.DocxPath, kProgramTitle});
            if (!o.PdfPath.empty()) ExportToPdf({lines, input, results, ReportLogo(), o.PdfPath, kProgramTitle});
        }
    } catch (const TKvError& e) {
        err << "korvanta-cli: " << e.what() << "\n";
        return exUsage;
    }
    return exDone;
}

}  // namespace kv
