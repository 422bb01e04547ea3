// The project session without any widget, under a QCoreApplication: the
// project commands with their captions and status texts, the stale state of
// the results, the calculation's refusals, the proposed output names and
// the history of changes.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "calc/report.h"
#include "calc/blocks.h"
#include "calc/scope.h"
#include "project/text.h"
#include "project/binding.h"
#include "project/fields.h"
#include "project/projectfile.h"
#include "session_testing.h"
#include "shell/session.h"

using namespace kv;

namespace {

const QString kNewCaption = QStringLiteral("Korvanta Analyzer 1.0 - analiza opterećenja građevina");
const QString kChanged = QStringLiteral("Podaci su promijenjeni - ponovite proračun (F9).");

int Field(const char* key) { return FindField(key); }

TFieldValue Text(const QString& text)
{
    TFieldValue value;
    value.Text = text;
    return value;
}

TFieldValue Choice(int index)
{
    TFieldValue value;
    value.Choice = index;
    return value;
}

TFieldValue Switch(bool on)
{
    TFieldValue value;
    value.Switch = on;
    return value;
}

QString S(const std::string& text) { return QString::fromStdString(text); }

// What a failed command must leave as it was.
struct TState {
    TPageValues Pages;
    QString Caption, Status, ProjectPath;
    bool ResultsValid = false, Unsaved = false;
    friend bool operator==(const TState&, const TState&) = default;
};

TState State(const TProjectSession& session)
{
    return {session.PageValues(), session.Caption(),  session.StatusText(),
            session.ProjectPath,  session.ResultsValid, session.HasUnsavedChanges()};
}

// Types `text` into a field one key at a time, as the pages hand it over.
void Type(TProjectSession& session, const char* key, const QString& text)
{
    QString shown = session.PageValues()[key].Text;
    for (const QChar c : text) {
        shown += c;
        session.EditField(Field(key), Text(shown));
    }
}

}  // namespace

class TSessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TProjectSession> Session;
    std::unique_ptr<QTemporaryDir> Dir;

private slots:
    void initTestCase() { SetDecimalSeparator(','); }
    void cleanupTestCase() { SetDecimalSeparator('.'); }
    void init()
    {
        Session = std::make_unique<TProjectSession>();
        Dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { Session.reset(); }

    void startsAsANewHouse()
    {
        QVERIFY(Session->PageValues() == NewProjectPages(0));
        QCOMPARE(Session->Caption(), kNewCaption);
        QCOMPARE(Session->StatusText(), QStringLiteral("Unesite podatke i pritisnite Proračunaj (F9)."));
        QVERIFY(!Session->HasUnsavedChanges());
        QVERIFY(!Session->ResultsValid);
        QVERIFY(!Session->History()->canUndo());
    }

    void editMarksCaptionAndResultsStale()
    {
        QVERIFY(Session->Calculate().Done);
        QVERIFY(Session->ResultsValid);
        QVERIFY(Session->StatusText().startsWith(QStringLiteral("Proračun završen.  qp = ")));
        QSignalSpy results(Session.get(), &TProjectSession::ResultsChanged);
        QSignalSpy captions(Session.get(), &TProjectSession::CaptionChanged);
        Session->EditField(Field("B"), Text(QStringLiteral("13,5")));
        QVERIFY(!Session->ResultsValid);
        QCOMPARE(results.size(), 1);
        QCOMPARE(Session->StatusText(), kChanged);
        QCOMPARE(captions.size(), 1);
        QCOMPARE(Session->Caption(), QStringLiteral("*") + kNewCaption);
        // A value typed back is no change.
        Session->EditField(Field("B"), NewProjectPages(0)["B"]);
        QCOMPARE(Session->Caption(), kNewCaption);
        // While the session itself shows values, edits are ignored.
        Session->Loading = true;
        Session->EditField(Field("B"), Text(QStringLiteral("99")));
        Session->Loading = false;
        QCOMPARE(Session->PageValues()["B"], NewProjectPages(0)["B"]);
    }

    // "Usporedi s projektom...": a project changed in three inputs against
    // its previous revision; the report ends with appendix E naming the three
    // inputs and the results they changed. A file that cannot be read
    // changes nothing; Open ends the comparison.
    void compareWithThePreviousRevision()
    {
        const QString previous = Dir->filePath(QStringLiteral("R0.kvr"));
        Session->SaveProjectFile(previous);
        Session->EditField(Field("RoofAngle"), Text(QStringLiteral("35")));
        Session->EditField(Field("vb0"), Text(QStringLiteral("35")));
        Session->EditField(Field("Altitude"), Text(QStringLiteral("450")));
        QVERIFY_THROWS_EXCEPTION(TKvError, Session->CompareWith(Dir->filePath(QStringLiteral("nema.kvr"))));
        QVERIFY(Session->ComparedPath().isEmpty());
        QVERIFY(Session->CompareWith(previous).Done);
        QCOMPARE(Session->ComparedPath(), previous);
        const TReportLines& lines = Session->ReportLines;
        const auto e = std::find(lines.begin(), lines.end(), "#1 Prilog E. Izmjene u odnosu na prethodnu reviziju");
        QVERIFY(e != lines.end());
        QVERIFY(std::find(lines.begin(), e, "#1 Prilog D. Kombinacije opterećenja (HRN EN 1990)") != e);
        std::vector<std::string> inputs, results;
        bool inResults = false;
        for (auto l = e; l != lines.end(); ++l) {
            if (l->starts_with("#2 E.2")) inResults = true;
            if (l->starts_with("|") && l->find("revizija") == std::string::npos) (inResults ? results : inputs).push_back(*l);
        }
        QCOMPARE(inputs.size(), std::size_t{3});
        QCOMPARE(inputs[0], std::string("|Nagib krova {alpha} [{deg}];30;35"));
        QVERIFY(inputs[1].starts_with("|Nadmorska visina A [m n.m.];") && inputs[1].ends_with(";450"));
        QVERIFY(inputs[2].starts_with("|Temeljna vrijednost osnovne brzine vb,0 [m/s];") && inputs[2].ends_with(";35"));
        auto has = [&](const char* start) {
            return std::any_of(results.begin(), results.end(), [&](const std::string& r) { return r.starts_with(start); });
        };
        QVERIFY(has("|Vršni tlak brzine vjetra qp [kN/m{2}];"));
        QVERIFY(has("|Ukupna sila vjetra Fw ({theta} = 0°) [kN];"));
        QVERIFY(!has("|Osnovni period T1"));  // the storeys did not change
        // Every later calculation keeps it, until another project is opened.
        QVERIFY(Session->Calculate().Done);
        QVERIFY(std::find(Session->ReportLines.begin(), Session->ReportLines.end(),
                          "#1 Prilog E. Izmjene u odnosu na prethodnu reviziju") != Session->ReportLines.end());
        Session->LoadProjectFile(previous);
        QVERIFY(Session->ComparedPath().isEmpty());
        QVERIFY(Session->Calculate().Done);
        QVERIFY(std::find(Session->ReportLines.begin(), Session->ReportLines.end(),
                          "#1 Prilog E. Izmjene u odnosu na prethodnu reviziju") == Session->ReportLines.end());
    }

    void saveAndOpenSetCaptionPathAndStatus()
    {
        const QString path = Dir->filePath(QStringLiteral("Kuća.kvr"));
        Session->EditField(Field("B"), Text(QStringLiteral("12,5")));
        Session->SaveProjectFile(path);
        QCOMPARE(Session->ProjectPath, path);
        QCOMPARE(Session->Caption(), QStringLiteral("Korvanta Analyzer - Kuća.kvr"));
        QVERIFY(!Session->HasUnsavedChanges());
        QVERIFY(Session->History()->isClean());

        Session->NewProject(2);
        QVERIFY(Session->PageValues() == NewProjectPages(2));
        QVERIFY(Session->ProjectPath.isEmpty());
        QCOMPARE(Session->Caption(), kNewCaption);

        QVERIFY(Session->Calculate().Done);
        Session->LoadProjectFile(path);
        QCOMPARE(Session->PageValues()["B"].Text, QStringLiteral("12,5"));
        QCOMPARE(Session->StatusText(), QStringLiteral("Učitan projekt ") + path);
        QVERIFY(!Session->ResultsValid);
        QVERIFY(!Session->History()->canUndo());  // a fresh history
        QCOMPARE(Session->ProposedExportName(QStringLiteral(".docx")), Dir->filePath(QStringLiteral("Kuća.docx")));
    }

    void failedFileCommandsChangeNothing()
    {
        const TPageValues before = Session->PageValues();
        Session->EditField(Field("B"), Text(QStringLiteral("14")));
        const TPageValues edited = Session->PageValues();
        QFile bad(Dir->filePath(QStringLiteral("bad.kvr")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(17 * 1024 * 1024, 'x'));  // over the size a project may have
        bad.close();
        for (const QString& path : {Dir->filePath(QStringLiteral("nema.kvr")), bad.fileName()})
            QVERIFY_THROWS_EXCEPTION(TKvError, Session->LoadProjectFile(path));
        QVERIFY_THROWS_EXCEPTION(TKvError, Session->SaveProjectFile(Dir->filePath(QStringLiteral("nema/x.kvr"))));
        QVERIFY(Session->PageValues() == edited);
        QVERIFY(Session->ProjectPath.isEmpty());
        QVERIFY(Session->HasUnsavedChanges());
        QVERIFY(!Session->Loading);
        QVERIFY(before != edited);
    }

    // The calculation refuses what it cannot read, naming where.
    void calculationRefusals_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad number") << Field("Tmax") << -1 << -1 << QString()
                                    << QStringLiteral("Neispravan broj u polju: ");
        QTest::newRow("input check") << Field("nFloors") << -1 << -1 << QString() << QString();
        QTest::newRow("bad d of a layer") << -1 << 1 << 1 << QStringLiteral("O,05")
                                          << QStringLiteral("Neispravan broj u slojevima \"");
        QTest::newRow("bad g of a layer") << -1 << 0 << 0 << QStringLiteral("1,2x")
                                          << QStringLiteral("Neispravan broj u slojevima \"");
    }
    void calculationRefusals()
    {
        QFETCH(int, field);
        QFETCH(int, kind);
        QFETCH(int, row);
        QFETCH(QString, cell);
        QFETCH(QString, message);
        QVERIFY(Session->Calculate().Done);
        if (kind >= 0) {
            const int column = cell.startsWith(QLatin1Char('O')) ? 1 : 3;
            // A d typed wrong leaves the g of the old d: the calculation must not use it.
            Session->EditGridCell(kind, row, column, cell);
            const TCalculation outcome = Session->Calculate();
            QVERIFY(!outcome.Done);
            QVERIFY(outcome.Cell);
            QCOMPARE(outcome.Cell->Kind, kind);
            QCOMPARE(outcome.Cell->Row, row);
            QCOMPARE(outcome.Cell->Column, column);
            QVERIFY2(outcome.Message.startsWith(message), qPrintable(outcome.Message));
            QVERIFY2(outcome.Message.contains(QStringLiteral("red %1").arg(row + 1)), qPrintable(outcome.Message));
            QVERIFY(Session->LayerTotal(kind).endsWith(QStringLiteral(" (neispravan unos)")));
        } else {
            Session->EditField(field, Text(message.isEmpty() ? QStringLiteral("0") : QStringLiteral("3a8")));
            const TCalculation outcome = Session->Calculate();
            QVERIFY(!outcome.Done);
            QCOMPARE(outcome.Field, field);
            QVERIFY(outcome.Message.startsWith(message));
        }
        QVERIFY(!Session->ResultsValid);
    }

    // New after a saved, calculated and changed project: the typical values
    // of the type asked for, no file, no results, nothing unsaved, the
    // starting status text.
    void newProjectStartsTheType()
    {
        Session->EditField(Field("BuildType"), Choice(2));  // the type alone, the values kept
        Session->EditField(Field("Location"), Text(QStringLiteral("Split")));
        Session->EditField(Field("nFloors"), Text(QStringLiteral("1")));
        QVERIFY(Session->Calculate().Done);
        Session->SaveProjectFile(Dir->filePath(QStringLiteral("Hala.kvr")));
        Session->EditField(Field("B"), Text(QStringLiteral("21")));
        Session->SetStatusText(QStringLiteral("prije"));
        QSignalSpy results(Session.get(), &TProjectSession::ResultsChanged);
        Session->NewProject(2);
        QVERIFY(Session->PageValues() == NewProjectPages(2));
        QCOMPARE(Session->PageValues()["ProjectName"].Text, QStringLiteral("Novi projekt"));
        QCOMPARE(Session->PageValues()["Location"].Text, QString());
        QVERIFY(Session->ProjectPath.isEmpty());
        QVERIFY(!Session->ResultsValid);
        QVERIFY(Session->ReportLines.empty());
        QVERIFY(!results.isEmpty() && results.last().at(0).toBool());  // the report is gone
        QCOMPARE(Session->Caption(), kNewCaption);
        // The status of the project left behind goes with it.
        QCOMPARE(Session->StatusText(), QStringLiteral("Unesite podatke i pritisnite Proračunaj (F9)."));
        QVERIFY(!Session->HasUnsavedChanges());
    }

    // Every field and every grid survives a save and an open; the saved
    // project's caption, status and clean state follow.
    void saveThenOpenRestoresEveryField()
    {
        const TPageValues saved = test::EveryFieldChanged(Session->PageValues());
        Session->ShowPageValues(saved);
        QVERIFY(Session->PageValues() == saved);
        const QString path = Dir->filePath(QStringLiteral("Kuća.kvr"));
        Session->SaveProjectFile(path);
        QCOMPARE(Session->ProjectPath, path);
        QCOMPARE(Session->Caption(), QStringLiteral("Korvanta Analyzer - Kuća.kvr"));
        QCOMPARE(Session->StatusText(), QStringLiteral("Projekt spremljen: ") + path);
        QVERIFY(!Session->ResultsValid);  // saving does not touch the results
        QVERIFY(!Session->HasUnsavedChanges());

        Session->NewProject(0);
        QVERIFY(Session->Calculate().Done);
        Session->LoadProjectFile(path);
        for (const TFieldDef& f : Fields())
            QVERIFY2(Session->PageValues().Fields[f.Index] == saved.Fields[f.Index], f.Key.data());
        QCOMPARE(Session->PageValues().Grids, saved.Grids);
        QCOMPARE(Session->LayerTotal(2), LayerTotalText(saved.Grids[2]));
        QCOMPARE(Session->ProjectPath, path);
        QCOMPARE(Session->Caption(), QStringLiteral("Korvanta Analyzer - Kuća.kvr"));
        QCOMPARE(Session->StatusText(), QStringLiteral("Učitan projekt ") + path);
        QVERIFY(!Session->ResultsValid);
        QVERIFY(Session->ReportLines.empty());  // the other project's report is gone
        QVERIFY(!Session->HasUnsavedChanges());
    }

    // A file that is not a project is refused with its name and the reason;
    // the open project stays as it was.
    void openErrorChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("nema.kvr") << QByteArray() << QStringLiteral("ne postoji");
        QTest::newRow("folder") << QStringLiteral("mapa.kvr") << QByteArray() << QStringLiteral("je mapa");
        QTest::newRow("binary") << QStringLiteral("slika.kvr") << QByteArray("[Input]\nB=1\n\0\x01", 14)
                                << QStringLiteral("binarne podatke");
        QTest::newRow("not a project") << QStringLiteral("tekst.kvr") << QByteArray("B=12\r\n")
                                       << QStringLiteral("nije projektna datoteka");
    }
    void openErrorChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = Dir->filePath(name);
        if (name.startsWith(QStringLiteral("mapa"))) QVERIFY(QDir().mkdir(path));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        Session->SaveProjectFile(Dir->filePath(QStringLiteral("Kuca.kvr")));
        QVERIFY(Session->Calculate().Done);
        const TState before = State(*Session);
        QString message;
        try {
            Session->LoadProjectFile(path);
        } catch (const TKvError& error) {
            message = QString::fromUtf8(error.what());
        }
        QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
        QVERIFY(State(*Session) == before);
        QVERIFY(!Session->Loading);
    }

    void saveErrorChangesNothing()
    {
        Session->SaveProjectFile(Dir->filePath(QStringLiteral("Kuca.kvr")));
        Session->EditField(Field("L"), Text(QStringLiteral("31")));
        const TState before = State(*Session);
        const QString path = Dir->filePath(QStringLiteral("nema/mape/Projekt.kvr"));
        QString message;
        try {
            Session->SaveProjectFile(path);
        } catch (const TKvError& error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, QStringLiteral("Datoteka \"") + path + QStringLiteral("\" ne može se spremiti: mapa ne postoji."));
        QVERIFY(State(*Session) == before);
        QVERIFY(Session->HasUnsavedChanges());
        QVERIFY(!QFile::exists(path));
    }

    // The project a command line names: an existing file, as a full path;
    // anything else is no project, further arguments are ignored.
    void commandLineProject()
    {
        const QString path = Dir->filePath(QStringLiteral("Kuca.kvr"));
        Session->EditField(Field("B"), Text(QStringLiteral("21,5")));
        Session->SaveProjectFile(path);
        for (const QStringList& arguments : {QStringList{Dir->filePath(QStringLiteral("nema.kvr"))},
                                             QStringList{Dir->path()}, QStringList{QString()}, QStringList{}})
            QCOMPARE(TProjectSession::CommandLineProject(arguments), QString());
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(Dir->path());
        const QString named =
            TProjectSession::CommandLineProject({QStringLiteral("Kuca.kvr"), QStringLiteral("nema.kvr")});
        QDir::setCurrent(cwd);
        QCOMPARE(named, path);

        Session->NewProject(0);
        Session->LoadProjectFile(named);
        QCOMPARE(Session->PageValues()["B"].Text, QStringLiteral("21,5"));
        QCOMPARE(Session->ProjectPath, path);
        QCOMPARE(Session->Caption(), QStringLiteral("Korvanta Analyzer - Kuca.kvr"));
        QCOMPARE(Session->StatusText(), QStringLiteral("Učitan projekt ") + path);
        QVERIFY(!Session->HasUnsavedChanges());
    }

    // "*" marks unsaved changes, before the program's name in a new project
    // and before the file name in a saved one: set by a change (the defaults
    // of a building type too), gone when it is taken back, saved or opened.
    void captionMarksUnsavedChanges()
    {
        const TFieldValue b = Session->PageValues()["B"];
        Session->EditField(Field("B"), Text(b.Text + QStringLiteral("7")));
        QCOMPARE(Session->Caption(), QLatin1Char('*') + kNewCaption);
        Session->EditField(Field("B"), b);
        QCOMPARE(Session->Caption(), kNewCaption);
        Session->EditField(Field("B"), Text(b.Text + QStringLiteral("7")));
        const QString path = Dir->filePath(QStringLiteral("kuca.kvr"));
        Session->SaveProjectFile(path);
        QCOMPARE(Session->Caption(), QStringLiteral("Korvanta Analyzer - kuca.kvr"));
        Session->EditField(Field("SnowGuard"), Switch(!Session->PageValues()["SnowGuard"].Switch));
        QCOMPARE(Session->Caption(), QStringLiteral("Korvanta Analyzer - *kuca.kvr"));
        Session->ApplyBuildingType(1);
        QCOMPARE(Session->Caption(), QStringLiteral("Korvanta Analyzer - *kuca.kvr"));
        Session->LoadProjectFile(path);
        QCOMPARE(Session->Caption(), QStringLiteral("Korvanta Analyzer - kuca.kvr"));
    }

    // The typical values of a building type replace the dimensions and the
    // layers but keep the name and the location; a floor category brings its
    // imposed load.
    void buildingTypeAndFloorCategory()
    {
        Session->EditField(Field("ProjectName"), Text(QStringLiteral("Kuća Horvat")));
        Session->EditField(Field("Location"), Text(QStringLiteral("Zagreb")));
        Session->EditField(Field("B"), Text(QStringLiteral("99")));
        Session->ApplyBuildingType(1);
        const TPageValues building = NewProjectPages(1);
        for (const char* key : {"B", "nFloors", "BuildType"}) QCOMPARE(Session->PageValues()[key], building[key]);
        QCOMPARE(Session->PageValues().Grids, building.Grids);
        QCOMPARE(Session->PageValues()["ProjectName"].Text, QStringLiteral("Kuća Horvat"));
        QCOMPARE(Session->PageValues()["Location"].Text, QStringLiteral("Zagreb"));

        Session->EditField(Field("qkFloor"), Text(QStringLiteral("9")));
        Session->EditField(Field("FloorCat"), Choice(4));
        QCOMPARE(Session->PageValues()["qkFloor"].Text, QStringLiteral("7,5"));
        Session->EditField(Field("FloorCat"), Choice(1));
        QCOMPARE(Session->PageValues()["qkFloor"].Text, QStringLiteral("3"));
    }

    // A calculation's summary in the status text, with the count of scope
    // notes of a building past a limit of the simplified rules.
    void calculationSummaryAndNotes()
    {
        QVERIFY(Session->Calculate().Done);
        const TResults& r = Session->Results;
        QCOMPARE(Session->StatusText(),
                 QStringLiteral("Proračun završen.  qp = %1 kN/m2,  s = %2 kN/m2,  Fb = %3 kN,  T1 = %4 s")
                     .arg(S(FormatNum(3, r.qp)), S(FormatNum(3, r.s)), S(FormatNum(1, r.Fb)), S(FormatNum(3, r.T1))));
        QVERIFY(Session->ScopeNotes().isEmpty());
        QVERIFY(!Session->ReportLines.empty());

        Session->EditField(Field("nFloors"), Text(QStringLiteral("40")));
        Session->EditField(Field("hs"), Text(QStringLiteral("7,5")));
        Session->EditField(Field("Altitude"), Text(QStringLiteral("1600")));
        QVERIFY(Session->Calculate().Done);
        const std::vector<TScopeNote> notes = ScopeNotes(Session->Input, Session->Results);
        QCOMPARE(notes.size(), std::size_t{8});
        QCOMPARE(Session->ScopeNotes().size(), 8);
        for (std::size_t i = 0; i < notes.size(); ++i)
            QCOMPARE(Session->ScopeNotes()[static_cast<int>(i)], S(TypesetText(notes[i].Text)));
        QVERIFY(Session->StatusText().endsWith(QStringLiteral(" s Napomene: 8.")));
        Session->NewProject(0);
        QVERIFY(Session->ScopeNotes().isEmpty());
    }

    // The input checks of the calculation: the message and the field to show.
    void inputCheckRefusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString geometry = QStringLiteral("Neispravna geometrija građevine (B, L, h etaže, broj etaža 1-40).");
        QTest::newRow("B") << "B" << "0" << geometry;
        QTest::newRow("nFloors") << "nFloors" << "41" << geometry;
        QTest::newRow("hs") << "hs" << "-1" << geometry;
        QTest::newRow("roof angle") << "RoofAngle" << "80" << QStringLiteral("Nagib krova mora biti između 0° i 75°.");
        QTest::newRow("q") << "qBeh" << "0,9" << QStringLiteral("Faktor ponašanja q mora biti >= 1,0.");
        QTest::newRow("fi") << "phi" << "55"
                            << QStringLiteral("Neispravni podaci za podrumski zid (Hb > 0,5 m, 10° <= fi <= 50°).");
        QTest::newRow("spacing") << "Spacing" << "0" << QStringLiteral("Razmak okvira / utjecajna širina mora biti > 0.");
        QTest::newRow("c0") << "c0" << "0" << QStringLiteral("Faktor orografije c0 mora biti > 0.");
        QTest::newRow("bad number") << "B" << "abc" << QStringLiteral("Neispravan broj u polju: Širina / raspon B");
    }
    void inputCheckRefusals()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QVERIFY(Session->Calculate().Done);
        Session->EditField(Field("HasBasement"), Switch(true));
        Session->EditField(Field("RoofType"), Choice(1));  // pitched: the angle counts
        Session->EditField(Field(qPrintable(key)), Text(value));
        Session->SetStatusText(QStringLiteral("prije"));
        const TCalculation outcome = Session->Calculate();
        QVERIFY(!outcome.Done);
        QCOMPARE(outcome.Message, message);
        QCOMPARE(outcome.Field, Field(qPrintable(key)));
        QVERIFY(!Session->ResultsValid);
        QCOMPARE(Session->StatusText(), QStringLiteral("prije"));
    }

    // The refusals of meaningless values: each names its field for the
    // window to show, whatever page it stands on.
    void meaninglessValuesNameTheirField_data()
    {
        QTest::addColumn<QStringList>("edits");  // "key=value", a choice by its index, a switch by 0 or 1
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("storeys with a fraction")
            << QStringList{QStringLiteral("nFloors=2,6")} << "nFloors"
            << QStringLiteral("Potreban je cijeli broj u polju: Broj nadzemnih etaža n (hala = 1)");
        QTest::newRow("vb0") << QStringList{QStringLiteral("vb0=-30")} << "vb0"
                             << QStringLiteral("Osnovna brzina vjetra vb,0 ne može biti negativna.");
        QTest::newRow("agR") << QStringList{QStringLiteral("agR=-0,1")} << "agR"
                             << QStringLiteral("Referentno vršno ubrzanje tla agR ne može biti negativno.");
        QTest::newRow("qkFloor") << QStringList{QStringLiteral("qkFloor=-2")} << "qkFloor"
                                 << QStringLiteral("Uporabno opterećenje qk ne može biti negativno.");
        QTest::newRow("qPart") << QStringList{QStringLiteral("qPart=-0,5")} << "qPart"
                               << QStringLiteral("Opterećenje pregradnih zidova qk,pr ne može biti negativno.");
        QTest::newRow("qkRoof") << QStringList{QStringLiteral("RoofCat=0"), QStringLiteral("qkRoof=-0,4")} << "qkRoof"
                                << QStringLiteral("Uporabno opterećenje krova qk (kat. H) ne može biti negativno.");
        QTest::newRow("ZoneZ") << QStringList{QStringLiteral("SnowMode=2"), QStringLiteral("ZoneZ=-1")} << "ZoneZ"
                               << QStringLiteral("Broj zone Z ne može biti negativan.");
        QTest::newRow("gSat") << QStringList{QStringLiteral("HasBasement=1"), QStringLiteral("hw=1,5"),
                                             QStringLiteral("gSat=10")}
                              << "gSat"
                              << QStringLiteral("Zapreminska težina zasićenog tla gama,sat mora biti > 10 kN/m3 kad je "
                                                "podzemna voda iznad dna podrumskog zida.");
    }
    void meaninglessValuesNameTheirField()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, key);
        QFETCH(QString, message);
        for (const QString& edit : edits) {
            const QString name = edit.section(QLatin1Char('='), 0, 0), value = edit.section(QLatin1Char('='), 1);
            const int field = Field(qPrintable(name));
            switch (Fields()[static_cast<std::size_t>(field)].Kind) {
            case fkChoice: Session->EditField(field, Choice(value.toInt())); break;
            case fkSwitch: Session->EditField(field, Switch(value == QStringLiteral("1"))); break;
            default: Session->EditField(field, Text(value)); break;
            }
        }
        const TCalculation outcome = Session->Calculate();
        QVERIFY(!outcome.Done);
        QCOMPARE(outcome.Message, message);
        QCOMPARE(outcome.Field, Field(qPrintable(key)));
        QVERIFY(!outcome.Cell);
    }

    // A negative layer value selects its cell and names its row as the grid
    // shows it, blank rows above it counted.
    void negativeLayerSelectsItsCell()
    {
        Session->EditGridCell(0, 1, 1, QStringLiteral("-0,2"));
        TCalculation outcome = Session->Calculate();
        QVERIFY(!outcome.Done);
        QCOMPARE(outcome.Message, QStringLiteral("Debljina sloja d ne može biti negativna (slojevi \"Krov\", red 2)."));
        QCOMPARE(outcome.Field, -1);
        QVERIFY(outcome.Cell);
        QCOMPARE(outcome.Cell->Kind, 0);
        QCOMPARE(outcome.Cell->Row, 1);
        QCOMPARE(outcome.Cell->Column, 1);

        TGridRows rows = Session->PageValues().Grids[0];
        rows.insert(rows.begin(), TGridRow{});
        rows.insert(rows.begin() + 2, TGridRow{QString(), QString(), QStringLiteral("7"), QString()});  // gamma alone is no layer
        Session->SetGridRows(0, rows, QStringLiteral("umetanje sloja"));
        outcome = Session->Calculate();
        QCOMPARE(outcome.Message, QStringLiteral("Debljina sloja d ne može biti negativna (slojevi \"Krov\", red 4)."));
        QVERIFY(outcome.Cell);
        QCOMPARE(outcome.Cell->Row, 3);
        QCOMPARE(outcome.Cell->Column, 1);

        Session->EditGridCell(0, 3, 1, QString());
        Session->EditGridCell(2, 0, 3, QStringLiteral("-1"));  // the g of a d and gamma row
        Session->EditGridCell(2, 0, 1, QString());
        outcome = Session->Calculate();
        QCOMPARE(outcome.Message,
                 QStringLiteral("Težina sloja g ne može biti negativna (slojevi \"Vanjski zid (pročelje)\", red 1)."));
        QCOMPARE(outcome.Cell->Kind, 2);
        QCOMPARE(outcome.Cell->Column, 3);
    }

    // A choice value outside its list opens as it is: no option selected,
    // the value kept, nothing unsaved; F9 names the field; a save writes the
    // value back. Picking an option replaces it.
    void choiceOutsideItsListOpensKept()
    {
        const QString path = Dir->filePath(QStringLiteral("razred.kvr"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Input]\r\nImpClass=9\r\nB=11\r\n[Layers0]\r\nCount=0\r\n[Layers1]\r\nCount=0\r\n[Layers2]\r\nCount=0\r\n");
        file.close();
        Session->LoadProjectFile(path);
        QVERIFY(!Session->PageValues()["ImpClass"].Choice);
        QCOMPARE(Session->PageValues()["ImpClass"].Text, QStringLiteral("9"));
        QCOMPARE(Session->PageValues()["B"].Text, QStringLiteral("11"));
        QVERIFY(!Session->HasUnsavedChanges());
        const TCalculation outcome = Session->Calculate();
        QVERIFY(!outcome.Done);
        QCOMPARE(outcome.Field, Field("ImpClass"));
        QCOMPARE(outcome.Message,
                 QStringLiteral("Neispravan odabir u polju: Razred važnosti (vrijednost \"9\" nije među ponuđenima)"));

        Session->SaveProjectFile(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        file.close();
        QVERIFY(saved.contains("\r\nImpClass=9\r\n"));
        QVERIFY(!saved.contains("=-1\r\n"));

        Session->EditField(Field("ImpClass"), Choice(1));
        QCOMPARE(Session->PageValues()["ImpClass"].Text, QString());
        QVERIFY(Session->Calculate().Done);
        QCOMPARE(Session->Input.ImpClass, 1);
    }

    // A damaged file does not open and changes nothing; an older one opens,
    // and each calculation names what it lacked until the project is saved.
    void damagedFilesDoNotOpenAndOlderOnesNameWhatTheyLack()
    {
        const QString path = Dir->filePath(QStringLiteral("stari.kvr"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Input]\r\nB=11\r\n[Layers0]\r\nCount=3\r\nL0=a|0|0|1\r\nL1=b|0|0|1\r\n");
        file.close();
        const TState before = State(*Session);
        try {
            Session->LoadProjectFile(path);
            QFAIL("opened");
        } catch (const TKvError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Projektna datoteka je oštećena: odjeljak [Layers0] ima 2 od 3 slojeva."));
        }
        QVERIFY(State(*Session) == before);

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Input]\r\nB=11\r\n[Layers0]\r\nCount=0\r\n[Layers1]\r\nCount=0\r\n[Layers2]\r\nCount=0\r\n");
        file.close();
        Session->LoadProjectFile(path);
        QVERIFY(Session->Calculate().Done);
        QVERIFY(!Session->ScopeNotes().isEmpty());
        const QString note = Session->ScopeNotes().first();
        QVERIFY2(note.startsWith(QStringLiteral("Projektna datoteka nema ključeva ProjectName, Location, ")), qPrintable(note));
        QCOMPARE(Session->ScopeNotes().count(note), 1);
        Session->SaveProjectFile(path);
        QVERIFY(Session->Calculate().Done);
        QVERIFY(!Session->ScopeNotes().contains(note));
    }

    // A project file with more layers than a table holds does not open.
    void moreLayersThanATableHoldsDoNotOpen()
    {
        const QString path = Dir->filePath(QStringLiteral("slojevi.kvr"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Input]\r\nB=11\r\n[Layers1]\r\nCount=31\r\n");
        file.close();
        const TState before = State(*Session);
        try {
            Session->LoadProjectFile(path);
            QFAIL("opened");
        } catch (const TFieldError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("\"Međukatna konstrukcija\" ima više od 30")),
                     error.what());
        }
        QVERIFY(State(*Session) == before);
    }

    // "+ sloj" stops at 30 rows, the table's capacity, and says so.
    void layerTableHoldsThirtyRows()
    {
        QVERIFY(Session->MayAddLayerRow(1));
        QCOMPARE(Session->StatusText(), QStringLiteral("Unesite podatke i pritisnite Proračunaj (F9)."));
        TGridRows rows = Session->PageValues().Grids[1];
        rows.resize(29);
        Session->SetGridRows(1, rows, QStringLiteral("+ sloj"));
        QVERIFY(Session->MayAddLayerRow(1));
        rows.resize(30);
        Session->SetGridRows(1, rows, QStringLiteral("+ sloj"));
        const TPageValues full = Session->PageValues();
        QVERIFY(!Session->MayAddLayerRow(1));
        QCOMPARE(Session->StatusText(), QStringLiteral("Tablica slojeva može imati najviše 30 slojeva."));
        QVERIFY(Session->PageValues() == full);
        QVERIFY(Session->MayAddLayerRow(0));  // another table has room
        QVERIFY(!Session->MayAddLayerRow(3));
    }

    void outputNames()
    {
        QCOMPARE(Session->ProposedExportName(QStringLiteral(".pdf")), QStringLiteral("Analiza_opterecenja.pdf"));
        QVERIFY(Session->Calculate().Done);
        QCOMPARE(Session->PrintJobName(), QStringLiteral("Analiza opterećenja - Novi projekt"));
        Session->EditField(Field("ProjectName"), Text(QStringLiteral("  ")));
        QVERIFY(Session->Calculate().Done);
        QCOMPARE(Session->PrintJobName(), QStringLiteral("Analiza opterećenja"));
    }

    void pageLettersAvoidTheToolbar()
    {
        const QStringList captions{QStringLiteral("Opći podaci"), QStringLiteral("Slojevi"), QStringLiteral("Snijeg (S)"),
                                   QStringLiteral("Ščepan"), QStringLiteral("Potres")};
        const std::vector<qsizetype> letters = PageMnemonics(QStringLiteral("nosPWDig"), captions);
        // "Snijeg" takes the e, not the j whose underline its descender
        // hides; "Ščepan" then finds no free letter.
        QCOMPARE(letters, (std::vector<qsizetype>{8, 1, 4, -1, 2}));
        QCOMPARE(PageMnemonics(QStringLiteral("snie"), {QStringLiteral("Snijeg")}), (std::vector<qsizetype>{3}));
    }

    // Keystrokes into one field are one step; the step ends when the
    // session is sealed (the focus moved), and undo brings the pages back.
    void undoStepsPerFieldEdit()
    {
        const TPageValues start = Session->PageValues();
        QSignalSpy shown(Session.get(), &TProjectSession::PagesShown);
        Type(*Session, "Tmax", QStringLiteral("35"));
        QCOMPARE(Session->History()->count(), 1);
        Session->SealEdit();
        Type(*Session, "Tmax", QStringLiteral("1"));
        QCOMPARE(Session->History()->count(), 2);
        Session->EditGridCell(0, 0, 0, QStringLiteral("Crijep glineni X"));
        Session->EditField(Field("FloorCat"), Choice(4));
        QCOMPARE(Session->PageValues()["qkFloor"].Text, QStringLiteral("7,5"));
        QCOMPARE(Session->History()->count(), 4);
        QVERIFY(
                Session->History()->undoText().startsWith(QStringLiteral("unos: ")));

        Session->History()->undo();  // the category and its load together
        QCOMPARE(Session->PageValues()["qkFloor"], start["qkFloor"]);
        QCOMPARE(Session->PageValues()["FloorCat"], start["FloorCat"]);
        Session->History()->undo();
        QCOMPARE(Session->PageValues().Grids[0], start.Grids[0]);
        Session->History()->undo();
        QCOMPARE(Session->PageValues()["Tmax"].Text, start["Tmax"].Text + QStringLiteral("35"));
        Session->History()->undo();
        QVERIFY(Session->PageValues() == start);
        QVERIFY(!Session->HasUnsavedChanges());
        QVERIFY(shown.size() >= 4);
        Session->History()->redo();
        QCOMPARE(Session->PageValues()["Tmax"].Text, start["Tmax"].Text + QStringLiteral("35"));
        QVERIFY(Session->HasUnsavedChanges());
    }

    void undoOfRowsAndDefaultsAndResults()
    {
        QVERIFY(Session->Calculate().Done);
        const TPageValues start = Session->PageValues();
        TGridRows rows = start.Grids[2];
        const TGridRow removed = rows.front();
        rows.erase(rows.begin());
        Session->SetGridRows(2, rows, QStringLiteral("- sloj"));
        QVERIFY(!Session->ResultsValid);
        QCOMPARE(Session->History()->undoText(), QStringLiteral("- sloj"));
        Session->History()->undo();
        QCOMPARE(Session->PageValues().Grids[2].front(), removed);
        QVERIFY(!Session->ResultsValid);  // an undone change needs F9 as well

        // An empty row added changes no layer: no step.
        TGridRows more = start.Grids[1];
        more.push_back({});
        Session->SetGridRows(1, more, QStringLiteral("+ sloj"));
        QVERIFY(!Session->History()->canRedo() || Session->History()->count() == 1);

        Session->ApplyBuildingType(2);
        QVERIFY(Session->PageValues() != start);
        Session->History()->undo();
        QCOMPARE(Session->PageValues().Fields, start.Fields);

        // Saving marks the history clean; New starts a fresh one.
        Session->SaveProjectFile(Dir->filePath(QStringLiteral("a.kvr")));
        QVERIFY(Session->History()->isClean());
        Session->NewProject(1);
        QCOMPARE(Session->History()->count(), 0);
    }

    // With "," as separator a "." before exactly three digits reads as digit
    // grouping to a Croatian reader: refused, saying what to type. Under a
    // point locale it stays a decimal point.
    void ambiguousNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("hint");
        QTest::newRow("grouping") << QStringLiteral("1.200") << true << QStringLiteral("\"1.200\" je nejasno: upišite 1200 ili 1,2");
        QTest::newRow("signed") << QStringLiteral(" -12.500 ") << true << QStringLiteral("\"-12.500\" je nejasno: upišite -12500 ili -12,5");
        QTest::newRow("two digits") << QStringLiteral("1.20") << false << QString();
        QTest::newRow("four digits") << QStringLiteral("1.2000") << false << QString();
        QTest::newRow("no integer part") << QStringLiteral(".200") << false << QString();
        QTest::newRow("leading zero") << QStringLiteral("0.015") << false << QString();
        QTest::newRow("four integer digits") << QStringLiteral("1234.500") << false << QString();
        QTest::newRow("three integer digits") << QStringLiteral("999.999") << true << QStringLiteral("\"999.999\" je nejasno: upišite 999999 ili 999,999");
        QTest::newRow("comma") << QStringLiteral("1,200") << false << QString();
        QTest::newRow("exponent") << QStringLiteral("1.200e3") << false << QString();
    }
    void ambiguousNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(QString, hint);
        QCOMPARE(ParseNumber(text).has_value(), !refused);
        QCOMPARE(AmbiguousNumberHint(text), hint);
        Session->EditField(Field("B"), Text(text));
        const TCalculation outcome = Session->Calculate();
        if (refused) {
            QCOMPARE(outcome.Field, Field("B"));
            QVERIFY2(outcome.Message.startsWith(QStringLiteral("Neispravan broj u polju: ")), qPrintable(outcome.Message));
            QVERIFY2(outcome.Message.endsWith(QStringLiteral("(") + hint + QStringLiteral(")")), qPrintable(outcome.Message));
            // In a layer cell the same, named by its row.
            Session->EditField(Field("B"), Text(QStringLiteral("12")));
            Session->EditGridCell(1, 0, 1, text);
            const TCalculation cell = Session->Calculate();
            QVERIFY(cell.Cell && cell.Cell->Kind == 1 && cell.Cell->Column == 1);
            QVERIFY2(cell.Message.endsWith(QStringLiteral("(") + hint + QStringLiteral(")")), qPrintable(cell.Message));
            QVERIFY(Session->LayerTotal(1).endsWith(QStringLiteral(" (neispravan unos)")));
        } else if (!text.contains(QLatin1Char('e'))) {
            QVERIFY(outcome.Message.isEmpty() || outcome.Field != Field("B"));
        }
        SetDecimalSeparator('.');
        QVERIFY(ParseNumber(QStringLiteral("1.200")).has_value());
        QCOMPARE(AmbiguousNumberHint(QStringLiteral("1.200")), QString());
        SetDecimalSeparator(',');
    }

    // A g typed over a computed d * gamma wins: d and gamma are emptied in
    // the same step, so the cell, the total, the calculation and the file
    // use the typed g; one undo gives all three cells back.
    void typedWeightReplacesDTimesGamma()
    {
        const QString path = Dir->filePath(QStringLiteral("g.kvr"));
        Session->EditGridCell(0, 0, 0, QStringLiteral("Crijep"));
        Session->EditGridCell(0, 0, 1, QStringLiteral("0,03"));
        Session->EditGridCell(0, 0, 2, QStringLiteral("20"));
        QCOMPARE(Session->PageValues().Grids[0][0][3], QStringLiteral("0,600"));
        const TPageValues computed = Session->PageValues();
        Session->SealEdit();
        QSignalSpy shown(Session.get(), &TProjectSession::GridCellShown);
        Session->EditGridCell(0, 0, 3, QStringLiteral("5"));
        const TGridRow& row = Session->PageValues().Grids[0][0];
        QCOMPARE(row, (TGridRow{QStringLiteral("Crijep"), QString(), QString(), QStringLiteral("5")}));
        QCOMPARE(shown.size(), 2);
        const TLayerSet set = ReadLayerGrid(Session->PageValues().Grids[0]);
        QCOMPARE(LayerWeight(set.Items[0]), 5.0);
        QVERIFY(Session->LayerTotal(0).startsWith(QStringLiteral("g = ") + S(FormatNum(3, LayerSetTotal(set)))));
        QVERIFY(Session->Calculate().Done);
        QCOMPARE(LayerWeight(Session->Input.Layers[0].Items[0]), 5.0);
        Session->SaveProjectFile(path);
        Session->NewProject(0);
        Session->LoadProjectFile(path);
        QCOMPARE(Session->PageValues().Grids[0][0][3], QStringLiteral("5"));
        QCOMPARE(Session->PageValues().Grids[0][0][1], QString());
        // Typing d again computes g again: the last typed wins.
        Session->EditGridCell(0, 0, 1, QStringLiteral("0,05"));
        Session->EditGridCell(0, 0, 2, QStringLiteral("20"));
        QCOMPARE(Session->PageValues().Grids[0][0][3], QStringLiteral("1,000"));
        QVERIFY(WeightCellRule().contains(QStringLiteral("d i γ se brišu")));
    }
    void typedWeightUndoGivesBackDAndGamma()
    {
        Session->EditGridCell(0, 0, 1, QStringLiteral("0,03"));
        Session->EditGridCell(0, 0, 2, QStringLiteral("20"));
        const TPageValues computed = Session->PageValues();
        Session->SealEdit();
        Session->EditGridCell(0, 0, 3, QStringLiteral("5"));
        Session->History()->undo();
        QCOMPARE(Session->PageValues(), computed);
    }

    // The status text of what is gone goes with it: New, Open and undo.
    void statusClearsOnNewOpenAndUndo()
    {
        const QString path = Dir->filePath(QStringLiteral("s.kvr"));
        Session->SaveProjectFile(path);
        QVERIFY(Session->Calculate().Done);
        Session->NewProject(1);
        QCOMPARE(Session->StatusText(), QStringLiteral("Unesite podatke i pritisnite Proračunaj (F9)."));
        QVERIFY(Session->Calculate().Done);
        Session->LoadProjectFile(path);
        QCOMPARE(Session->StatusText(), QStringLiteral("Učitan projekt ") + path);

        // A removed layer, told in the status, comes back by undo.
        TGridRows rows = Session->PageValues().Grids[0];
        rows.erase(rows.begin());
        Session->SetGridRows(0, rows, QStringLiteral("- sloj"));
        Session->SetStatusText(QStringLiteral("Uklonjen sloj \"Crijep\" (Krov, red 1) - Ctrl+Z ga vraća."));
        Session->History()->undo();
        QCOMPARE(Session->StatusText(), QStringLiteral("Poništeno: - sloj"));
        Session->History()->redo();
        QCOMPARE(Session->StatusText(), QStringLiteral("Ponovljeno: - sloj"));
        // Results made stale by the undo say so.
        QVERIFY(Session->Calculate().Done);
        Session->History()->undo();
        QCOMPARE(Session->StatusText(), kChanged);
    }

    // Ctrl+S writes the project's own file without a question; Save As, a
    // project never saved and a failed plain save ask, the last where the
    // project was, with its name.
    void saveAndSaveAs()
    {
        QStringList asked, errors;
        QStringList answers;
        auto ask = [&](const QString& proposed) {
            asked << proposed;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        auto fail = [&](const QString& message) { errors << message; };
        const QString first = Dir->filePath(QStringLiteral("prvi.kvr"));

        QVERIFY(!Session->Save(false, QString(), ask, fail));  // never saved: asks; cancelled
        QCOMPARE(asked, QStringList{QStringLiteral("Projekt.kvr")});
        answers << first;
        QVERIFY(Session->Save(false, Dir->path(), ask, fail));
        QCOMPARE(asked.last(), Dir->filePath(QStringLiteral("Projekt.kvr")));
        QCOMPARE(Session->ProjectPath, first);

        asked.clear();
        Session->EditField(Field("B"), Text(QStringLiteral("14")));
        QVERIFY(Session->Save(false, Dir->path(), ask, fail));
        QVERIFY(Session->Save(false, Dir->path(), ask, fail));
        QVERIFY(asked.isEmpty());
        QVERIFY(!Session->HasUnsavedChanges());
        TPageValues back;
        LoadProjectFile(first, back);
        QCOMPARE(back["B"].Text, QStringLiteral("14"));

        // Save As proposes the project's own file.
        const QString second = Dir->filePath(QStringLiteral("drugi.kvr"));
        answers << second;
        QVERIFY(Session->Save(true, QString(), ask, fail));
        QCOMPARE(asked, QStringList{first});
        QCOMPARE(Session->ProjectPath, second);

        // The own file cannot be written (its folder is gone): the message,
        // then the dialog with the project's name; cancelled, nothing changed.
        QTemporaryDir gone;
        const QString lost = gone.filePath(QStringLiteral("izgubljen.kvr"));
        answers << lost;
        QVERIFY(Session->Save(true, QString(), ask, fail));
        gone.remove();
        asked.clear();
        Session->EditField(Field("B"), Text(QStringLiteral("15")));
        QVERIFY(!Session->Save(false, Dir->path(), ask, fail));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(asked, QStringList{lost});
        QCOMPARE(Session->ProjectPath, lost);
        QVERIFY(Session->HasUnsavedChanges());
        QVERIFY(errors.isEmpty() || !errors.first().isEmpty());
    }

    // Pages the file would not give back as they stand are not saved: an
    // ambiguous number in a field (it would come back as 1,2) or a layer cell
    // that is no number (it would come back as 0). Nothing is asked or
    // written, the message names the field or the cell. A field's other
    // texts are saved as typed and come back so.
    void saveRefusesWhatTheFileWouldChange_data()
    {
        QTest::addColumn<QString>("key");  // a field, else a cell of the roof's row 1
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("ambiguous field") << QStringLiteral("B") << -1 << QStringLiteral("1.200")
                                         << QStringLiteral("\"1.200\" je nejasno: upišite 1200 ili 1,2");
        QTest::newRow("ambiguous cell") << QString() << 2 << QStringLiteral("1.200")
                                        << QStringLiteral("red 1 (Crijep): gama");
        QTest::newRow("cell no number") << QString() << 1 << QStringLiteral("0,03x")
                                        << QStringLiteral("Neispravan broj u slojevima \"");
        QTest::newRow("field no number") << QStringLiteral("B") << -1 << QStringLiteral("1O") << QString();
    }
    void saveRefusesWhatTheFileWouldChange()
    {
        QFETCH(QString, key);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, said);
        const QString path = Dir->filePath(QStringLiteral("projekt.kvr"));
        QStringList asked, errors;
        auto ask = [&](const QString& proposed) {
            asked << proposed;
            return path;
        };
        auto fail = [&](const QString& message) { errors << message; };
        if (!key.isEmpty()) Session->EditField(Field(key.toUtf8().constData()), Text(text));
        else Session->EditGridCell(0, 0, column, text);

        const TCalculation blocked = Session->SaveBlocker();
        QCOMPARE(Session->Save(false, QString(), ask, fail), said.isEmpty());
        if (said.isEmpty()) {
            QVERIFY(blocked.Message.isEmpty());
            TPageValues back = NewProjectPages(0);
            LoadProjectFile(path, back);
            QVERIFY(back == Session->PageValues());
            return;
        }
        QVERIFY(asked.isEmpty() && !QFileInfo::exists(path));
        QCOMPARE(errors, QStringList{blocked.Message});
        QVERIFY2(blocked.Message.contains(said), qPrintable(blocked.Message));
        QVERIFY(blocked.Message.endsWith(QStringLiteral("Ispravite ga pa spremite ponovo.")));
        if (!key.isEmpty()) QCOMPARE(blocked.Field, Field(key.toUtf8().constData()));
        else QVERIFY(blocked.Cell && blocked.Cell->Kind == 0 && blocked.Cell->Row == 0 && blocked.Cell->Column == column);
        QVERIFY(Session->HasUnsavedChanges());
    }

    void missingCommandLineProject()
    {
        const QString missing = Dir->filePath(QStringLiteral("nema.kvr"));
        QCOMPARE(TProjectSession::MissingCommandLineProject({missing}),
                 QStringLiteral("Projekt \"%1\" ne postoji.\r\nOtvoren je novi projekt.").arg(QDir::toNativeSeparators(missing)));
        QVERIFY(TProjectSession::MissingCommandLineProject({Dir->path()}).startsWith(QStringLiteral("\"")));
        QCOMPARE(TProjectSession::MissingCommandLineProject({}), QString());
        Session->SaveProjectFile(missing);
        QCOMPARE(TProjectSession::MissingCommandLineProject({missing}), QString());
    }
};

QTEST_GUILESS_MAIN(TSessionTest)
#include "test_session.moc"
