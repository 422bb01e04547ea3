#include "shell/session.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <exception>
#include <functional>

#include "calc/blocks.h"
#include "calc/calculate.h"
#include "calc/reportframe.h"
#include "calc/scope.h"
#include "calc/version.h"
#include "project/binding.h"
#include "project/fields.h"
#include "project/listing.h"
#include "project/projectfile.h"
#include "project/text.h"

namespace kv {
namespace {

const QString kStartStatus = QStringLiteral("Unesite podatke i pritisnite Proračunaj (F9).");
const QString kChangedStatus = QStringLiteral("Podaci su promijenjeni - ponovite proračun (F9).");

QString NewCaption() { return FromUtf8(kProgramTitle) + QStringLiteral(" - analiza opterećenja građevina"); }

// Keys of the steps that merge keystrokes: a field, or a grid cell.
int FieldStepKey(int field) { return 1 + field; }
int CellStepKey(int kind, int row, int column) { return 1000 + (row * 3 + kind) * 4 + column; }

QString FieldLabel(int field) { return FromUtf8(Fields()[static_cast<std::size_t>(field)].Label); }

// The rows that hold something.
TGridRows Filled(const TGridRows& rows)
{
    TGridRows filled;
    for (const TGridRow& row : rows)
        if (std::any_of(row.begin(), row.end(), [](const QString& cell) { return !TrimBlanks(cell).isEmpty(); }))
            filled.push_back(row);
    return filled;
}

QString GridName(int kind) { return FromUtf8(OptionText(static_cast<TLayerSetKind>(kind))); }

}  // namespace

// One step of the history: the pages before and after it. The change is
// already on the pages when the step is pushed, so its first redo does
// nothing; keystrokes into one field (or one cell) merge into one step until
// the session seals it.
class TPagesStep : public QUndoCommand {
public:
    TPagesStep(TProjectSession& session, TPageValues before, TPageValues after, const QString& name, int mergeKey)
        : QUndoCommand(name), Session(session), Before(std::move(before)), After(std::move(after)), Key(mergeKey),
          Generation(session.Generation)
    {
    }
    int id() const override { return Key < 0 ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const TPagesStep*>(other);
        if (next->Key != Key || next->Generation != Generation) return false;
        After = next->After;
        return true;
    }
    void undo() override { Session.RestorePages(Before, QStringLiteral("Poništeno: ") + text()); }
    void redo() override
    {
        if (First) {
            First = false;
            return;
        }
        Session.RestorePages(After, QStringLiteral("Ponovljeno: ") + text());
    }

private:
    TProjectSession& Session;
    TPageValues Before, After;
    int Key;
    int Generation;
    bool First = true;
};

bool IsInvalidLayerCell(int column, const QString& text)
{
    return column >= 1 && column <= 3 && !text.trimmed().isEmpty() && !ParseNumber(text);
}

std::optional<TGridCell> FirstInvalidLayerCell(const TPageValues& pages)
{
    for (int k = 0; k < 3; ++k) {
        const TGridRows& rows = pages.Grids[static_cast<std::size_t>(k)];
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 1; c < 4; ++c)
                if (IsInvalidLayerCell(c, rows[r][static_cast<std::size_t>(c)])) return TGridCell{k, static_cast<int>(r), c};
    }
    return std::nullopt;
}

QString WeightCellRule()
{
    return QStringLiteral("g = d · γ dok su d i γ pozitivni brojevi.\n"
                          "Upisani g vrijedi umjesto toga: d i γ se brišu (Ctrl+Z ih vraća).");
}

std::vector<qsizetype> PageMnemonics(const QString& taken, const QStringList& captions)
{
    QString used = taken.toUpper();
    std::vector<qsizetype> chosen;
    for (const QString& caption : captions) {
        qsizetype at = -1;
        // An underline under a letter that reaches below the line (g, j, p,
        // q, y) is lost in it: such letters come last.
        const auto clear = [](QChar c) { return !QStringLiteral("gjpqy").contains(c); };
        for (const int pass : {0, 1, 2})
            for (qsizetype j = 0; j < caption.size() && at < 0; ++j) {
                const QChar c = caption[j];
                const bool initial = j == 0 || !caption[j - 1].isLetter();
                const bool wanted = pass == 0 ? initial && clear(c) : pass == 1 ? clear(c) : true;
                if (c.isLetter() && c.unicode() < 128 && wanted && !used.contains(c.toUpper())) at = j;
            }
        if (at >= 0) used += caption[at].toUpper();
        chosen.push_back(at);
    }
    return chosen;
}

TProjectSession::TProjectSession(QObject* parent) : QObject(parent), Steps(new QUndoStack(this))
{
    Status = kStartStatus;
    Pages = NewProjectPages(0);
    MarkSaved();
}

TProjectSession::~TProjectSession() = default;

// --- Texts ----------------------------------------------------------------------

QString TProjectSession::Caption() const
{
    const QString mark = HasUnsavedChanges() ? QStringLiteral("*") : QString();
    if (ProjectPath.isEmpty()) return mark + NewCaption();
    return QStringLiteral("Korvanta Analyzer - ") + mark + QFileInfo(ProjectPath).fileName();
}

void TProjectSession::UpdateCaption()
{
    const QString caption = Caption();
    if (caption == ShownCaption) return;
    ShownCaption = caption;
    emit CaptionChanged(caption);
}

void TProjectSession::SetStatusText(const QString& text)
{
    Status = text;
    emit StatusTextChanged(text);
}

QString TProjectSession::LayerTotal(int kind) const
{
    const TGridRows& rows = Pages.Grids[static_cast<std::size_t>(kind)];
    bool invalid = false;
    for (const TGridRow& row : rows)
        for (int c = 1; c < 4; ++c) invalid = invalid || IsInvalidLayerCell(c, row[static_cast<std::size_t>(c)]);
    return LayerTotalText(rows) + (invalid ? QStringLiteral(" (neispravan unos)") : QString());
}

// --- Edits ------------------------------------------------------------------------

void TProjectSession::MarkChanged()
{
    if (Loading) return;
    UpdateCaption();
    if (!ResultsValid) return;
    SetStatusText(kChangedStatus);
    InvalidateResults();
}

void TProjectSession::PushStep(const TPageValues& before, const QString& name, int mergeKey)
{
    Steps->push(new TPagesStep(*this, before, Pages, name, mergeKey));
}

void TProjectSession::EditField(int field, const TFieldValue& value)
{
    if (Loading || field < 0 || field >= kFieldCount) return;
    TFieldValue& current = Pages.Fields[static_cast<std::size_t>(field)];
    if (current == value) return;
    const TPageValues before = Pages;
    current = value;
    // A floor category brings its imposed load (one step with the choice).
    if (Fields()[static_cast<std::size_t>(field)].Key == "FloorCat") {
        ApplyFloorCategoryLoad(Pages);
        if (Pages["qkFloor"] != before["qkFloor"]) {
            QScopedValueRollback loading(Loading, true);
            emit PagesShown(false);
        }
    }
    PushStep(before, QStringLiteral("unos: ") + FieldLabel(field), FieldStepKey(field));
    MarkChanged();
}

void TProjectSession::EditGridCell(int kind, int row, int column, const QString& text)
{
    if (Loading || kind < 0 || kind > 2 || column < 0 || column > 3 || row < 0) return;
    TGridRows& rows = Pages.Grids[static_cast<std::size_t>(kind)];
    if (static_cast<std::size_t>(row) >= rows.size()) rows.resize(static_cast<std::size_t>(row) + 1);
    TGridRow& cells = rows[static_cast<std::size_t>(row)];
    if (cells[static_cast<std::size_t>(column)] == text) return;
    TPageValues before = Pages;
    cells[static_cast<std::size_t>(column)] = text;
    if (column == 1 || column == 2) {
        if (const auto g = ComputedWeightCell(cells[1], cells[2]); g && *g != cells[3]) {
            cells[3] = *g;
            QScopedValueRollback loading(Loading, true);
            emit GridCellShown(kind, row, 3, *g);
        }
    } else if (column == 3 && ComputedWeightCell(cells[1], cells[2])) {
        // A g typed over d * gamma wins: d and gamma go, in the same step, so
        // that the cell, the total, the report and the file agree.
        cells[1].clear();
        cells[2].clear();
        QScopedValueRollback loading(Loading, true);
        emit GridCellShown(kind, row, 1, QString());
        emit GridCellShown(kind, row, 2, QString());
    }
    emit LayerTotalsChanged();
    PushStep(before, QStringLiteral("unos u sloj: ") + GridName(kind), CellStepKey(kind, row, column));
    MarkChanged();
}

void TProjectSession::SetRevisionRows(const TRevisionRows& rows)
{
    if (Loading) return;
    TRevisionRows kept = rows;
    if (kept.size() > static_cast<std::size_t>(kMaxRevisions)) kept.resize(static_cast<std::size_t>(kMaxRevisions));
    if (Pages.Revisions == kept) return;
    const TPageValues before = Pages;
    Pages.Revisions = std::move(kept);
    PushStep(before, QStringLiteral("evidencija revizija"), -1);
    MarkChanged();
}

void TProjectSession::SetGridRows(int kind, const TGridRows& rows, const QString& step)
{
    if (Loading || kind < 0 || kind > 2) return;
    TGridRows& current = Pages.Grids[static_cast<std::size_t>(kind)];
    if (current == rows) return;
    const TPageValues before = Pages;
    const bool sameLayers = Filled(current) == Filled(rows);
    current = rows;
    emit LayerTotalsChanged();
    // An empty row added or taken away changes no layer: no step, and the
    // results stay valid.
    if (sameLayers) return;
    PushStep(before, step, -1);
    MarkChanged();
}

bool TProjectSession::MayAddLayerRow(int kind)
{
    if (kind < 0 || kind > 2) return false;
    if (Pages.Grids[static_cast<std::size_t>(kind)].size() < static_cast<std::size_t>(kMaxLayers)) return true;
    SetStatusText(FromUtf8(LayerCapacityText()));
    return false;
}

void TProjectSession::SealEdit() { ++Generation; }

void TProjectSession::ApplyBuildingType(int type)
{
    const TPageValues before = Pages;
    ApplyBuildingTypeDefaults(Pages, type);
    ShowPageValues(Pages);
    if (Pages == before) return;
    PushStep(before, QStringLiteral("tipične vrijednosti"), -1);
    MarkChanged();
}

void TProjectSession::ShowPageValues(const TPageValues& values, bool refill)
{
    {
        QScopedValueRollback loading(Loading, true);
        Pages = values;
        emit PagesShown(refill);
        emit LayerTotalsChanged();
    }
    UpdateCaption();
}

void TProjectSession::RestorePages(const TPageValues& values, const QString& status)
{
    ShowPageValues(values, false);
    // The status text of the step left behind ("Uklonjen sloj ...", a
    // summary of results) no longer holds: the results' staleness, else
    // what was undone, takes its place.
    const bool hadResults = ResultsValid;
    MarkChanged();
    if (!hadResults) SetStatusText(status);
}

void TProjectSession::FreshHistory()
{
    Steps->clear();
    ++Generation;
}

// --- Project commands ----------------------------------------------------------------

bool TProjectSession::HasUnsavedChanges() const
{
    // Pages the file cannot hold as they stand are never saved as they are.
    return ProjectFileText(Pages) != SavedText || !SaveBlocker().Message.isEmpty();
}

void TProjectSession::MarkSaved()
{
    SavedText = ProjectFileText(Pages);
    Steps->setClean();
    UpdateCaption();
}

void TProjectSession::NewProject(int type)
{
    ShowPageValues(NewProjectPages(type));
    ProjectPath.clear();
    Previous.reset();
    PreviousPath.clear();
    FileNote.clear();
    ClearResults();
    SetStatusText(kStartStatus);
    FreshHistory();
    MarkSaved();
}

void TProjectSession::LoadProjectFile(const QString& path)
{
    TPageValues pages = Pages;
    // The whole file is read and checked before anything changes.
    const std::string missing = kv::LoadProjectFile(path, pages);
    ShowPageValues(pages);
    ProjectPath = path;
    // The report and drawing of the project left behind go with it, and so
    // does a comparison.
    Previous.reset();
    PreviousPath.clear();
    ClearResults();
    FileNote = QString::fromStdString(missing);
    SetStatusText(QStringLiteral("Učitan projekt ") + path);
    FreshHistory();
    MarkSaved();
}

void TProjectSession::SaveProjectFile(const QString& path)
{
    kv::SaveProjectFile(path, Pages);
    ProjectPath = path;
    FileNote.clear();  // the file saved lacks nothing
    MarkSaved();
    SetStatusText(QStringLiteral("Projekt spremljen: ") + path);
}

QString TProjectSession::CommandLineProject(const QStringList& arguments)
{
    if (arguments.isEmpty()) return {};
    const QFileInfo file(arguments.first());
    if (!file.exists() || file.isDir()) return {};
    return file.absoluteFilePath();
}

QString TProjectSession::MissingCommandLineProject(const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.first().isEmpty() || !CommandLineProject(arguments).isEmpty()) return {};
    const QFileInfo file(arguments.first());
    return (file.isDir() ? QStringLiteral("\"%1\" je mapa, a ne projekt.") : QStringLiteral("Projekt \"%1\" ne postoji."))
               .arg(QDir::toNativeSeparators(file.absoluteFilePath())) +
           QStringLiteral("\r\nOtvoren je novi projekt.");
}

QString TProjectSession::ProposedProjectName(const QString& folder) const
{
    if (!ProjectPath.isEmpty()) return ProjectPath;
    const QString name = QStringLiteral("Projekt.kvr");
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

bool TProjectSession::Save(bool askName, const QString& folder, const std::function<QString(const QString&)>& nameAsked,
                           const std::function<void(const QString&)>& failed)
{
    auto write = [&](const QString& path) {
        try {
            SaveProjectFile(path);
            return true;
        } catch (const std::exception& error) {
            failed(QString::fromUtf8(error.what()));
            return false;
        }
    };
    if (const TCalculation blocked = SaveBlocker(); !blocked.Message.isEmpty()) {
        failed(blocked.Message);
        return false;
    }
    // The project's own file takes the plain save without a question; when
    // that fails, the dialog follows, where the project was, with its name.
    if (!askName && !ProjectPath.isEmpty() && write(ProjectPath)) return true;
    const QString path = nameAsked(ProposedProjectName(folder));
    return !path.isEmpty() && write(path);
}

// --- Calculation and outputs ----------------------------------------------------------

TCalculation TProjectSession::CompareWith(const QString& path)
{
    // Read as korvanta-cli reads it: over the typical values of a new
    // project (of this project's type), so that a key an older file lacks
    // takes the value it was computed with, not this project's.
    TPageValues pages = NewProjectPages(GetChoice(Pages, "BuildType"));
    TInput previous;
    TResults results;
    TReportLines lines;
    std::string missing;
    try {
        missing = kv::LoadProjectFile(path, pages);
        kv::ReadInput(pages, previous);
        CalculateReport(previous, results, lines);
    } catch (const TKvError& error) {
        throw TKvError("Projekt za usporedbu \"" + path.toStdString() + "\": " + error.what());
    }
    Previous.emplace(std::move(previous), std::move(results));
    PreviousPath = path;
    CompareNote = missing.empty() ? QString() : QStringLiteral("Prethodna revizija: ") + QString::fromStdString(missing);
    return Calculate();
}

QString TProjectSession::InvalidCellMessage(const TGridCell& cell) const
{
    const TGridRow& row = Pages.Grids[static_cast<std::size_t>(cell.Kind)][static_cast<std::size_t>(cell.Row)];
    const QString hint = AmbiguousNumberHint(row[static_cast<std::size_t>(cell.Column)]);
    return QStringLiteral("Neispravan broj u slojevima \"%1\", red %2 (%3): %4")
               .arg(GridName(cell.Kind))
               .arg(cell.Row + 1)
               .arg(row[0].trimmed().isEmpty() ? QStringLiteral("bez naziva") : row[0].trimmed(),
                    FromUtf8(kLayerGridColumns[static_cast<std::size_t>(cell.Column)].Header)) +
           (hint.isEmpty() ? QString() : QStringLiteral(" (") + hint + QLatin1Char(')'));
}

TCalculation TProjectSession::SaveBlocker() const
{
    // The file holds a number field's text with "." as separator and the
    // layers as numbers: an ambiguous "1.200" would come back as 1,2 and a
    // cell that is no number as 0. Other texts a field holds come back as
    // they were typed.
    TCalculation blocked;
    for (const TFieldDef& field : Fields()) {
        if (field.Kind != fkNumber && field.Kind != fkInteger) continue;
        if (!IsAmbiguousNumber(Pages.Fields[static_cast<std::size_t>(field.Index)].Text)) continue;
        blocked.Field = field.Index;
        // The calculation's message for the field ("Neispravan broj u polju: ...").
        try {
            kv::GetNumber(Pages, field.Key);
        } catch (const std::exception& error) {
            blocked.Message = QString::fromUtf8(error.what());
        }
        if (blocked.Message.isEmpty()) blocked.Message = AmbiguousNumberHint(Pages.Fields[static_cast<std::size_t>(field.Index)].Text);
        break;
    }
    if (blocked.Field < 0) {
        blocked.Cell = FirstInvalidLayerCell(Pages);
        if (!blocked.Cell) return blocked;
        blocked.Message = InvalidCellMessage(*blocked.Cell);
    }
    blocked.Message += QStringLiteral(
        ".\nProjekt nije spremljen: datoteka bi umjesto tog upisa spremila drugi broj. Ispravite ga pa spremite ponovo.");
    return blocked;
}

TCalculation TProjectSession::Calculate()
{
    TCalculation outcome;
    try {
        if (const auto cell = FirstInvalidLayerCell(Pages)) {
            outcome.Cell = cell;
            throw TKvError(InvalidCellMessage(*cell).toStdString());
        }
        Input = TInput{};
        kv::ReadInput(Pages, Input);
        CalculateReport(Input, Results, ReportLines);
        if (Previous) AppendChangesAppendix(Previous->first, Previous->second, Input, Results, ReportLines);
    } catch (const TFieldError& error) {
        // A field without a value of its kind, or a failed input check: the
        // field it names, or for a layer the cell, in the row the grid shows
        // it (blank rows above it are no layers, but rows all the same).
        outcome.Field = FindField(error.Field());
        outcome.Message = QString::fromUtf8(error.what());
        if (const std::optional<TLayerCell>& layer = error.Layer(); layer && layer->Set >= 0 && layer->Set < 3) {
            const int row = LayerRow(Pages.Grids[static_cast<std::size_t>(layer->Set)], layer->Layer);
            outcome.Cell = TGridCell{layer->Set, row, layer->Column};
            if (row != layer->Layer) outcome.Message = FromUtf8(LayerCheckMessage(*layer, row + 1));
        }
    } catch (const std::exception& error) {
        outcome.Message = QString::fromUtf8(error.what());
    }
    if (!outcome.Message.isEmpty()) {
        InvalidateResults();
        return outcome;
    }
    ResultsValid = true;
    Notes.clear();
    if (!FileNote.isEmpty()) Notes << FileNote;
    if (!CompareNote.isEmpty() && Previous) Notes << CompareNote;
    for (const TScopeNote& note : kv::ScopeNotes(Input, Results)) Notes << FromUtf8(TypesetText(note.Text));
    SetStatusText(QStringLiteral("Proračun završen.  qp = %1 kN/m2,  s = %2 kN/m2,  Fb = %3 kN,  T1 = %4 s")
                      .arg(QString::fromStdString(FormatNum(3, Results.qp)), QString::fromStdString(FormatNum(3, Results.s)),
                           QString::fromStdString(FormatNum(1, Results.Fb)), QString::fromStdString(FormatNum(3, Results.T1))) +
                  (Notes.isEmpty() ? QString() : QStringLiteral(" Napomene: %1.").arg(Notes.size())));
    outcome.Done = true;
    emit ResultsChanged(false);
    return outcome;
}

QString TProjectSession::ProposedExportName(const QString& extension) const
{
    if (ProjectPath.isEmpty()) return QStringLiteral("Analiza_opterecenja") + extension;
    const QFileInfo project(ProjectPath);
    return project.dir().filePath(project.completeBaseName() + extension);
}

QString TProjectSession::WithTitlePageWarning(const QString& done, bool titlePage) const
{
    const std::string warning = titlePage ? MissingTitleFieldsWarning(Input) : std::string();
    if (warning.empty()) return done;
    return done + QStringLiteral("  –  ") + FromUtf8(warning);
}

QString TProjectSession::PrintJobName() const
{
    const QString project = QString::fromStdString(Input.ProjectName).trimmed();
    return project.isEmpty() ? QStringLiteral("Analiza opterećenja") : QStringLiteral("Analiza opterećenja - ") + project;
}

void TProjectSession::InvalidateResults()
{
    ResultsValid = false;
    emit ResultsChanged(false);
}

void TProjectSession::ClearResults()
{
    ResultsValid = false;
    Results = TResults{};
    ReportLines.clear();
    Notes.clear();
    emit ResultsChanged(true);
}

}  // namespace kv
