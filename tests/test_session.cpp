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
#include "project/binding.h"
#include "project/fields.h"
#include "project/projectfile.h"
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
        QCOMPARE(letters, (std::vector<qsizetype>{8, 1, 3, 2, 2}));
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
};

QTEST_GUILESS_MAIN(TSessionTest)
#include "test_session.moc"
