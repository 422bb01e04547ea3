// The commands of the main window on the offscreen platform, as wiring: the
// buttons and keys reach the session's commands through their questions and
// file dialogs, and the widgets show the session's state afterwards; the Word
// and PDF exports with their progress, the print preview, and About. What the
// commands do to the project (pages, caption, status, stale state, refusals)
// is tested on the session alone (test_session). The test answers every dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/style.h"
#include "app/widgets.h"
#include "calc/report.h"
#include "calc/version.h"
#include "print/layout.h"
#include "project/binding.h"
#include "project/fields.h"
#include "project/projectfile.h"
#include "session_testing.h"
#include "window_testing.h"

using namespace kv;

namespace {

// Records the text of a label each time it is painted.
struct TPaintRecorder : QObject {
    QLabel* Label;
    QStringList Painted;
    explicit TPaintRecorder(QLabel* label) : Label(label) { label->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && (Painted.isEmpty() || Painted.last() != Label->text()))
            Painted << Label->text();
        return false;
    }
};

const QString kNewCaption = QStringLiteral("Korvanta Analyzer 1.0 - analiza opterećenja građevina");
const QString kSaveQuestion = QStringLiteral("Spremiti promjene u projektu?");
const QString kProjectFilter = QStringLiteral("Korvanta projekt (*.kvr)|*.kvr");
const QString kMissingTitleFields = QStringLiteral("  –  Naslovna stranica: nisu upisani ZOP, projektant, broj projekta, "
                                                   "datum izdavanja (ispisan je današnji datum).");

// Everything a command could change, to compare before and after.
struct TState {
    TPageValues Pages;
    QString Caption, Status, ProjectPath, Report;
    bool ResultsValid;
    int Page;
    friend bool operator==(const TState&, const TState&) = default;
};

bool IsDocx(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "PK" && file.size() > 10000;
}

// The text of a PDF as an independent reader (poppler's pdftotext) finds it,
// pages separated by form feeds; empty when it is no readable PDF.
QString PdfText(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// A PDF with the report on at least one page.
bool IsReportPdf(const QString& path)
{
    return PdfText(path).contains(QStringLiteral("ANALIZA OPTEREĆENJA"));
}

}  // namespace

class TCommandsTest : public QObject, public test::TWindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Dir;

    QString File(const QString& name) { return Dir->filePath(name); }
    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TState State() const
    {
        return {Form->PageValues(), Form->windowTitle(), Form->StatusText(), Form->ProjectPath,
                Form->ReportView->toPlainText(), Form->ResultsValid, Form->Pages->currentIndex()};
    }

    void Calculate()
    {
        Form->CalculateButton->click();
        QVERIFY2(Dialogs->Errors.isEmpty(), qPrintable(Dialogs->Errors.join(QStringLiteral("; "))));
        QVERIFY(Form->ResultsValid);
    }

    // Saves the pages through the Save As command as `path`.
    void Save(const QString& path)
    {
        Dialogs->SaveNames = {path};
        QVERIFY(Form->SaveAsCommand());
        QVERIFY(Dialogs->Errors.isEmpty());
    }

private slots:
    void initTestCase() { SetDecimalSeparator(','); }
    void cleanupTestCase() { SetDecimalSeparator('.'); }

    void init()
    {
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
        QVERIFY(OpenWindow());
        Dialogs->PreviewFolder = Dir->path();
    }

    void cleanup()
    {
        CloseWindow();
        Dir.reset();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // --- New ---------------------------------------------------------------------

    // New with unsaved work asks first, as closing and Open do: Cancel (and
    // Enter, which is Cancel in the fake, as closing the box) changes nothing.
    void newWithUnsavedChangesAsksFirst()
    {
        Edit("B")->setText(QStringLiteral("17"));
        Calculate();
        Save(File(QStringLiteral("Kuca.kvr")));
        QTest::keyClick(Edit("L"), Qt::Key_4);
        const TState before = State();
        QTest::keyClick(Edit("L"), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Dialogs->Questions, QStringList{kSaveQuestion});
        QVERIFY(State() == before);
        QVERIFY(!Form->DrawingView->Image().isNull());

        // No: the new project, the change given up.
        Dialogs->Answers3 = {TAnswer::No};
        Form->NewButton->click();
        QCOMPARE(Form->windowTitle(), kNewCaption);
        QVERIFY(Form->ProjectPath.isEmpty());
        TPageValues reread = NewProjectPages(0);
        LoadProjectFile(File(QStringLiteral("Kuca.kvr")), reread);
        QVERIFY(reread["L"].Text != before.Pages["L"].Text);

        // Yes: saved first, then the new project.
        QTest::keyClick(Edit("B"), Qt::Key_3);
        Dialogs->Answers3 = {TAnswer::Yes};
        Dialogs->SaveNames = {File(QStringLiteral("Drugi.kvr"))};
        Form->NewButton->click();
        QVERIFY(QFile::exists(File(QStringLiteral("Drugi.kvr"))));
        QVERIFY(Form->ProjectPath.isEmpty());
        QCOMPARE(Dialogs->Questions.count(kSaveQuestion), 3);
    }

    // With nothing unsaved, New loses nothing: it asks nothing.
    void newWithNothingUnsavedAsksNothing()
    {
        Edit("B")->setText(QStringLiteral("17"));
        Save(File(QStringLiteral("Kuca.kvr")));
        Form->NewButton->click();
        QVERIFY(Dialogs->Questions.isEmpty() && Dialogs->NoByDefault.isEmpty());
        QVERIFY(Form->ProjectPath.isEmpty());
        QCOMPARE(Form->PageValues(), NewProjectPages(0));
    }

    void newStartsTheSelectedBuildingType()
    {
        Dialogs->Answers = {false};  // keep the typed values when the type changes
        Form->SetChoice("BuildType", 2);
        Edit("Location")->setText(QStringLiteral("Split"));
        Edit("nFloors")->setText(QStringLiteral("1"));  // a hall has one storey
        Calculate();
        Save(File(QStringLiteral("Hala.kvr")));
        Edit("B")->setText(QStringLiteral("21"));  // unsaved: given up
        Dialogs->Answers3 = {TAnswer::No};
        Form->NewButton->click();
        QCOMPARE(Dialogs->Questions.last(), kSaveQuestion);
        // The type chosen on the page reaches the session's New; the widgets
        // show the new project.
        QVERIFY(Form->PageValues() == NewProjectPages(2));
        QCOMPARE(Edit("B")->text(), NewProjectPages(2)["B"].Text);
        QVERIFY(Form->ReportView->toPlainText().isEmpty());
        QVERIFY(Form->DrawingView->Image().isNull());
        QCOMPARE(Form->windowTitle(), kNewCaption);
        QCOMPARE(Form->Pages->currentIndex(), 0);
    }

    // --- Save and Open -------------------------------------------------------------

    // Save and Open through their dialogs; the widgets show the project
    // opened (every field's round trip is the session's test).
    void saveThenOpenShowsEveryGrid()
    {
        const TPageValues saved = test::EveryFieldChanged(Form->PageValues());
        Form->ShowPageValues(saved);
        QVERIFY(Form->PageValues() == saved);

        const QString path = File(QStringLiteral("Kuća.kvr"));
        Save(path);
        QCOMPARE(Dialogs->SaveAsked.size(), 1);
        QCOMPARE(Dialogs->SaveAsked[0].Filter, kProjectFilter);
        QCOMPARE(Dialogs->SaveAsked[0].DefaultExt, QStringLiteral("kvr"));
        QCOMPARE(Dialogs->SaveAsked[0].FileName, QStringLiteral("Projekt.kvr"));
        QCOMPARE(Form->windowTitle(), QStringLiteral("Korvanta Analyzer - Kuća.kvr"));
        QCOMPARE(Form->StatusText(), QStringLiteral("Projekt spremljen: ") + path);

        // A later save proposes the project's own file.
        Save(path);
        QCOMPARE(Dialogs->SaveAsked[1].FileName, path);

        Form->NewButton->click();  // nothing unsaved: nothing asked
        QVERIFY(Form->PageValues() != saved);
        Calculate();
        QVERIFY(!Form->DrawingView->Image().isNull());

        Dialogs->OpenNames = {path};
        Form->OpenButton->click();
        QVERIFY2(Dialogs->Errors.isEmpty(), qPrintable(Dialogs->Errors.join(QStringLiteral("; "))));
        QCOMPARE(Dialogs->OpenAsked.size(), 1);
        QCOMPARE(Dialogs->OpenAsked[0].Filter, QStringLiteral("Korvanta projekt (*.kvr)|*.kvr|Sve datoteke (*.*)|*.*"));
        QCOMPARE(Dialogs->OpenAsked[0].DefaultExt, QStringLiteral("kvr"));
        QCOMPARE(Edit("B")->text(), saved["B"].Text);
        for (std::size_t k = 0; k < 3; ++k) QCOMPARE(Form->LayerGrids[k]->Rows(), saved.Grids[k]);
        QCOMPARE(Form->LayerTotals[2]->text(), LayerTotalText(saved.Grids[2]));
        QCOMPARE(Form->windowTitle(), QStringLiteral("Korvanta Analyzer - Kuća.kvr"));
        QCOMPARE(Form->StatusText(), QStringLiteral("Učitan projekt ") + path);
        // The other project's report and drawing are gone, as after New.
        QVERIFY(Form->ReportView->toPlainText().isEmpty());
        QVERIFY(Form->DrawingView->Image().isNull());
        QVERIFY(!Form->StaleBand->isVisibleTo(Form->ResultsPage));
        // Nothing was unsaved at New or Open: no question.
        QVERIFY(Dialogs->Questions.isEmpty());
    }

    // A choice value outside its list opens marked, the list without a
    // selection showing the value; F9 names it and shows the list; an option
    // picked takes the mark away.
    void choiceOutsideItsListOpensMarked()
    {
        const QString path = File(QStringLiteral("razred.kvr"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Input]\r\nImpClass=9\r\n[Layers0]\r\nCount=0\r\n[Layers1]\r\nCount=0\r\n[Layers2]\r\nCount=0\r\n");
        file.close();
        auto* list = qobject_cast<QComboBox*>(Form->FieldControl("ImpClass"));
        QVERIFY(list);
        const QColor normal = list->palette().color(QPalette::ButtonText);
        Dialogs->OpenNames = {path};
        Form->OpenButton->click();
        QVERIFY(Dialogs->Errors.isEmpty());
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->placeholderText(), QStringLiteral("9"));
        QCOMPARE(list->palette().color(QPalette::ButtonText), InvalidColours(QApplication::palette()).Text);
        QVERIFY(!Form->HasUnsavedChanges());

        Form->Pages->setCurrentIndex(0);
        Form->CalculateButton->click();
        QCOMPARE(Dialogs->Errors,
                 QStringList{QStringLiteral("Neispravan odabir u polju: Razred važnosti (vrijednost \"9\" nije među ponuđenima)")});
        QCOMPARE(Form->Pages->currentIndex(), Fields()[static_cast<std::size_t>(FindField("ImpClass"))].Page);
        QCOMPARE(QApplication::focusWidget(), list);

        list->setCurrentIndex(2);
        QCOMPARE(list->palette().color(QPalette::ButtonText), normal);
        Dialogs->Errors.clear();
        Calculate();
        QCOMPARE(Form->Input.ImpClass, 2);
    }

    // A file the session refuses: its message in the error box, the window
    // as it was (the refusals themselves are the session's test).
    void openErrorChangesNothing()
    {
        const QString path = File(QStringLiteral("tekst.kvr"));
        const QString reason = QStringLiteral("nije projektna datoteka");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("B=12\r\n");
        file.close();
        Save(File(QStringLiteral("Kuca.kvr")));
        Calculate();
        Form->Pages->setCurrentIndex(2);
        const TState before = State();

        Dialogs->OpenNames = {path};
        Form->OpenButton->click();
        QCOMPARE(Dialogs->Errors.size(), 1);
        QVERIFY2(Dialogs->Errors[0].contains(path) && Dialogs->Errors[0].contains(reason),
                 qPrintable(Dialogs->Errors[0]));
        QVERIFY(State() == before);
        QVERIFY(!Form->Loading);
    }

    void saveErrorChangesNothing()
    {
        Save(File(QStringLiteral("Kuca.kvr")));
        Edit("L")->setText(QStringLiteral("31"));
        const TState before = State();
        const QString path = File(QStringLiteral("nema/mape/Projekt.kvr"));
        Dialogs->SaveNames = {path};
        QVERIFY(!Form->SaveAsCommand());
        QCOMPARE(Dialogs->Errors.size(), 1);
        QCOMPARE(Dialogs->Errors[0],
                 QStringLiteral("Datoteka \"") + path + QStringLiteral("\" ne može se spremiti: mapa ne postoji."));
        QVERIFY(State() == before);
    }

    // Ctrl+S with a field the file would read back as another number: the
    // message, the focus in that field, no dialog, the file as it was; the
    // window counts the pages as unsaved, so closing asks.
    void saveRefusedForAnAmbiguousNumber()
    {
        const QString path = File(QStringLiteral("Kuca.kvr"));
        Save(path);
        Dialogs->SaveAsked.clear();
        const QByteArray saved = ReadAll(path);
        Edit("ProjectName")->setFocus();
        Edit("L")->setText(QStringLiteral("1.200"));
        QVERIFY(Form->windowTitle().contains(QLatin1Char('*')));
        Dialogs->SaveNames = {path};
        QVERIFY(!Form->SaveCommand());
        QCOMPARE(Dialogs->Errors.size(), 1);
        QVERIFY2(Dialogs->Errors[0].contains(QStringLiteral("upišite 1200 ili 1,2")), qPrintable(Dialogs->Errors[0]));
        QVERIFY(Dialogs->SaveAsked.isEmpty());
        QCOMPARE(QApplication::focusWidget(), Edit("L"));
        QCOMPARE(ReadAll(path), saved);
        QVERIFY(Form->HasUnsavedChanges());
    }

    // Cancelling any file dialog changes nothing and shows nothing.
    void cancelledDialogsChangeNothing()
    {
        Save(File(QStringLiteral("Kuca.kvr")));
        Calculate();
        Form->SetStatusText(QStringLiteral("stanje"));
        const TState before = State();
        Form->OpenButton->click();
        QVERIFY(!Form->SaveAsCommand());
        Form->WordButton->click();
        QCOMPARE(Dialogs->OpenAsked.size(), 1);
        QCOMPARE(Dialogs->SaveAsked.size(), 3);
        QVERIFY(State() == before);
        QVERIFY(Dialogs->Errors.isEmpty() && Dialogs->Questions.isEmpty() && Dialogs->Documents.isEmpty());
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Kuca.kvr")});
    }

    // --- Unsaved changes ----------------------------------------------------------

    void closingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<TAnswer>>("answers");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unchanged") << false << QList<TAnswer>{} << QString() << true << false;
        QTest::newRow("Cancel") << true << QList<TAnswer>{TAnswer::Cancel} << QString() << false << false;
        QTest::newRow("No") << true << QList<TAnswer>{TAnswer::No} << QString() << true << false;
        QTest::newRow("Yes, saved") << true << QList<TAnswer>{TAnswer::Yes} << QStringLiteral("Novi.kvr") << true
                                    << true;
        QTest::newRow("Yes, save cancelled") << true << QList<TAnswer>{TAnswer::Yes} << QString() << false << false;
    }
    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(bool, changed);
        QFETCH(QList<TAnswer>, answers);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        if (changed) QTest::keyClick(Edit("B"), Qt::Key_7);
        QCOMPARE(Form->HasUnsavedChanges(), changed);
        Dialogs->Answers3 = answers;
        if (!saveAs.isEmpty()) Dialogs->SaveNames = {File(saveAs)};
        QCOMPARE(Form->close(), closes);
        QCOMPARE(Form->isVisible(), !closes);
        QCOMPARE(Dialogs->Questions, changed ? QStringList{kSaveQuestion} : QStringList{});
        QCOMPARE(Dialogs->SaveAsked.size(), answers.value(0, TAnswer::No) == TAnswer::Yes ? 1 : 0);
        QCOMPARE(QFile::exists(File(QStringLiteral("Novi.kvr"))), saved);
        if (saved) {
            TPageValues reread = NewProjectPages(0);
            LoadProjectFile(File(QStringLiteral("Novi.kvr")), reread);
            QCOMPARE(reread["B"].Text, Edit("B")->text());
        }
    }

    // Typing a change and taking it back leaves nothing to save.
    void undoneChangeIsNoChange()
    {
        const QString b = Edit("B")->text();
        QTest::keyClick(Edit("B"), Qt::Key_7);
        QVERIFY(Form->HasUnsavedChanges());
        Edit("B")->setText(b);
        QVERIFY(!Form->HasUnsavedChanges());
        // A grid row appended and left empty is not saved either.
        Form->AddLayerButtons[0]->click();
        QVERIFY(!Form->HasUnsavedChanges());
    }

    void openingAnotherProjectAsksFirst()
    {
        const QString other = File(QStringLiteral("Drugi.kvr"));
        Save(other);
        const QString mine = File(QStringLiteral("Moj.kvr"));
        Dialogs->Answers = {true};
        Form->NewButton->click();
        QTest::keyClick(Edit("L"), Qt::Key_3);

        // Cancel: no open dialog, the change stays.
        Form->OpenButton->click();
        QCOMPARE(Dialogs->Questions.last(), kSaveQuestion);
        QVERIFY(Dialogs->OpenAsked.isEmpty());
        QVERIFY(Form->HasUnsavedChanges());

        // Yes: saved first, then opened.
        const QString typed = Edit("L")->text();
        Dialogs->Answers3 = {TAnswer::Yes};
        Dialogs->SaveNames = {mine};
        Dialogs->OpenNames = {other};
        Form->OpenButton->click();
        QCOMPARE(Dialogs->OpenAsked.size(), 1);
        QCOMPARE(Form->ProjectPath, other);
        TPageValues reread = NewProjectPages(0);
        LoadProjectFile(mine, reread);
        QCOMPARE(reread["L"].Text, typed);

        // No: opened, the change is dropped.
        QTest::keyClick(Edit("L"), Qt::Key_9);
        Dialogs->Answers3 = {TAnswer::No};
        Dialogs->OpenNames = {mine};
        Form->OpenButton->click();
        QCOMPARE(Form->ProjectPath, mine);
        QCOMPARE(Edit("L")->text(), typed);
        QCOMPARE(Dialogs->Questions.count(kSaveQuestion), 3);
        QVERIFY(Dialogs->Errors.isEmpty());
    }

    void keysForNewOpenSave()
    {
        Edit("B")->setFocus();
        QTest::keyClick(Edit("B"), Qt::Key_7);
        QTest::keyClick(Edit("B"), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Dialogs->Questions, QStringList{kSaveQuestion});
        Dialogs->Answers3 = {TAnswer::No};
        QTest::keyClick(Edit("B"), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Dialogs->OpenAsked.size(), 1);
        QTest::keyClick(Edit("B"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Dialogs->SaveAsked.size(), 1);
    }

    // --- Command line -----------------------------------------------------------

    void projectFromCommandLine()
    {
        Edit("B")->setText(QStringLiteral("21,5"));
        const QString path = File(QStringLiteral("Kuca.kvr"));
        Save(path);
        Form.reset();
        Dialogs = std::make_unique<test::TScriptedDialogs>();
        Form = std::make_unique<TMainForm>(*Dialogs);
        Form->ResultsPage->EnsureBuilt();  // as the window does after its first paint
        Form->show();

        // Not an existing file: said, and the new project stands.
        const TState fresh = State();
        for (const QString& arg : {File(QStringLiteral("nema.kvr")), Dir->path(), QString()}) {
            Form->OpenCommandLineProject({arg});
            QVERIFY(State() == fresh);
        }
        Form->OpenCommandLineProject({});
        QVERIFY(State() == fresh);
        QCOMPARE(Dialogs->Errors.size(), 2);
        QCOMPARE(Dialogs->Errors[0], QStringLiteral("Projekt \"%1\" ne postoji.\r\nOtvoren je novi projekt.")
                                         .arg(QDir::toNativeSeparators(File(QStringLiteral("nema.kvr")))));
        Dialogs->Errors.clear();

        // A relative name opens as the full path; further arguments are ignored.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(Dir->path());
        Form->OpenCommandLineProject({QStringLiteral("Kuca.kvr"), QStringLiteral("nema.kvr")});
        QDir::setCurrent(cwd);
        QCOMPARE(Edit("B")->text(), QStringLiteral("21,5"));
        QCOMPARE(Form->windowTitle(), QStringLiteral("Korvanta Analyzer - Kuca.kvr"));

        // An existing file that is no project is reported.
        const QString broken = File(QStringLiteral("pokvaren.kvr"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("nešto\n");
        file.close();
        Form->OpenCommandLineProject({broken});
        QCOMPARE(Dialogs->Errors.size(), 1);
        QVERIFY(Dialogs->Errors[0].contains(broken));
        QCOMPARE(Form->ProjectPath, path);
    }

    // --- Files as in every desktop program -----------------------------------------

    // Ctrl+S writes the project's own file, twice, without a dialog;
    // Ctrl+Shift+S asks.
    void ctrlSWritesTheOwnFileWithoutADialog()
    {
        Save(File(QStringLiteral("Kuca.kvr")));
        for (const char* width : {"17", "18"}) {
            Edit("B")->setFocus();
            Edit("B")->setText(QString::fromLatin1(width));
            QTest::keyClick(Edit("B"), Qt::Key_S, Qt::ControlModifier);
            TPageValues saved = NewProjectPages(0);
            LoadProjectFile(File(QStringLiteral("Kuca.kvr")), saved);
            QCOMPARE(saved["B"].Text, QString::fromLatin1(width));
        }
        QCOMPARE(Dialogs->SaveAsked.size(), 1);
        QVERIFY(Dialogs->Errors.isEmpty());
        QTest::keyClick(Edit("B"), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Dialogs->SaveAsked.size(), 2);
        QCOMPARE(Dialogs->SaveAsked.last().FileName, File(QStringLiteral("Kuca.kvr")));
    }

    // Recent projects, geometry, the results splitter and the drawing
    // viewer's folder survive a restart; a recent project that is gone
    // leaves the list with a message.
    void restartKeepsRecentProjectsAndGeometry()
    {
        const QString ini = File(QStringLiteral("korvanta.ini"));
        {
            QSettings store(ini, QSettings::IniFormat);
            Form->UseSettings(store);
            Save(File(QStringLiteral("a.kvr")));
            Save(File(QStringLiteral("b.kvr")));
            QVERIFY(QDir(Dir->path()).mkpath(QStringLiteral("crtezi")));
            Form->CalculateButton->click();
            Form->OpenViewer();
            Dialogs->SaveNames = {File(QStringLiteral("crtezi/shema.png"))};
            QVERIFY(Form->Viewer->SaveCommand());
            Form->setGeometry(QRect(40, 50, 1000, 640));
            QVERIFY(Form->close());
        }
        Form.reset();
        Form = std::make_unique<TMainForm>(*Dialogs);
        Form->ResultsPage->EnsureBuilt();  // as the window does after its first paint
        QSettings store(ini, QSettings::IniFormat);
        Form->UseSettings(store);
        QVERIFY(test::ShowActive(*Form));
        QCOMPARE(Form->size(), QSize(1000, 640));
        Form->CalculateButton->click();
        Form->OpenViewer();
        QVERIFY(!Form->Viewer->SaveCommand());
        QCOMPARE(QFileInfo(Dialogs->SaveAsked.last().FileName).absolutePath(), File(QStringLiteral("crtezi")));
        const QList<QAction*> recent = Form->RecentMenu->actions();
        QCOMPARE(recent.size(), 2);
        QVERIFY(recent[0]->text().startsWith(QStringLiteral("&1 b.kvr")));
        QVERIFY(recent[1]->text().startsWith(QStringLiteral("&2 a.kvr")));

        recent[1]->trigger();
        QCOMPARE(Form->ProjectPath, File(QStringLiteral("a.kvr")));
        QVERIFY(Form->RecentMenu->actions()[0]->text().startsWith(QStringLiteral("&1 a.kvr")));

        QFile::remove(File(QStringLiteral("b.kvr")));
        Form->RecentMenu->actions()[1]->trigger();
        QCOMPARE(Dialogs->Errors, QStringList{MissingRecentProjectMessage(File(QStringLiteral("b.kvr")))});
        QCOMPARE(Form->RecentMenu->actions().size(), 1);
        QCOMPARE(Form->ProjectPath, File(QStringLiteral("a.kvr")));
    }

    // Every toolbar command is in the menus with its key; F1 lists the keys
    // from them.
    void menusAndHelpListEveryCommand()
    {
        QStringList menus, entries;
        for (QAction* title : Form->menuBar()->actions()) {
            menus << title->text().remove(QLatin1Char('&'));
            for (QAction* entry : title->menu()->actions()) entries << entry->text().remove(QLatin1Char('&'));
        }
        QCOMPARE(menus, (QStringList{QStringLiteral("Datoteka"), QStringLiteral("Uredi"), QStringLiteral("Proračun"),
                                     QStringLiteral("Izvoz"), QStringLiteral("Pomoć")}));
        for (QAbstractButton* b : Toolbar()->findChildren<QPushButton*>()) {
            QString caption = b->text().remove(QStringLiteral(" (F9)"));
            if (!caption.endsWith(QStringLiteral("..."))) caption += QStringLiteral("...");
            QVERIFY2(entries.contains(caption) || entries.contains(caption.chopped(3)), qPrintable(caption));
        }
        QTest::keyClick(Edit("B"), Qt::Key_F1);
        QCOMPARE(Dialogs->Infos.size(), 1);
        const QString help = Dialogs->Infos[0];
        for (const QString& line : {QStringLiteral("F9  -  Proračunaj"), QStringLiteral("Ctrl+S  -  Spremi"),
                                    QStringLiteral("Ctrl+Shift+S  -  Spremi kao"), QStringLiteral("Ctrl+Z  -  Poništi"),
                                    QStringLiteral("F1  -  Pomoć"), QStringLiteral("Ctrl+P  -  Ispis")})
            QVERIFY2(help.contains(line), qPrintable(line));
        QVERIFY(help.contains(QStringLiteral("Kratki vodič")));
    }

    // An export that fails on a field leaves the focus in that field.
    void failedExportFocusesTheField()
    {
        Edit("B")->setText(QStringLiteral("1.200"));
        Edit("L")->setFocus();
        Form->WordButton->click();
        QCOMPARE(Dialogs->Errors.size(), 1);
        QVERIFY2(Dialogs->Errors[0].endsWith(QStringLiteral("(\"1.200\" je nejasno: upišite 1200 ili 1,2)")),
                 qPrintable(Dialogs->Errors[0]));
        QCOMPARE(QApplication::focusWidget(), Edit("B"));
        QVERIFY(Dialogs->SaveAsked.isEmpty());
    }

    // F9 in the drawing viewer calculates as in the window.
    void f9InTheViewerCalculates()
    {
        Calculate();
        Form->OpenViewer();
        QVERIFY(Form->Viewer && Form->Viewer->isVisible());
        Edit("B")->setText(QStringLiteral("11"));
        QVERIFY(!Form->ResultsValid);
        QTest::keyClick(Form->Viewer, Qt::Key_F9);
        QVERIFY(Form->ResultsValid);
        Form->Viewer->close();
    }

    // Qt's own undo entries leave a field's menu, whatever their language.
    void fieldMenuHasOneHistoryPair()
    {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        const qsizetype before = menu->actions().size();
        RemoveEditHistoryEntries(menu.get());
        QCOMPARE(menu->actions().size(), before - 3);  // undo, redo and their separator
        for (QAction* action : menu->actions()) QVERIFY(!action->text().contains(QStringLiteral("Ctrl+Z")));
    }

    void saveFilterDecidesTheExtension()
    {
        QCOMPARE(FilterExtension(QStringLiteral("SVG crtež (*.svg)")), QStringLiteral("svg"));
        QCOMPARE(FilterExtension(QStringLiteral("Word dokument (*.docx)")), QStringLiteral("docx"));
        QCOMPARE(FilterExtension(QStringLiteral("Sve datoteke (*.*)")), QString());
        QCOMPARE(FilterExtension(QStringLiteral("Slike (*.png *.svg)")), QString());
    }

    // --- Word export -------------------------------------------------------------

    void exportProposesNamesAndOpensTheDocument_data() { ExportKinds(); }
    void exportProposesNamesAndOpensTheDocument()
    {
        QFETCH(QString, ext);
        const TExportCase kind = ExportCase(ext);
        Calculate();
        const QString first = File(QStringLiteral("Analiza_opterecenja.") + ext);
        Dialogs->SaveNames = {first};
        (Form.get()->*kind.Button)->click();
        QVERIFY2(Dialogs->Errors.isEmpty(), qPrintable(Dialogs->Errors.join(QStringLiteral("; "))));
        QCOMPARE(Dialogs->SaveAsked.size(), 1);
        const TFileDialog& asked = Dialogs->SaveAsked[0];
        QCOMPARE(asked.FileName, QStringLiteral("Analiza_opterecenja.") + ext);
        QCOMPARE(asked.Filter, kind.Filter);
        QCOMPARE(asked.DefaultExt, ext);
        QVERIFY(kind.IsDocument(first));
        // A new project's title page lacks its required fields: the status says so once.
        const QString missing = ext == u"xlsx" ? QString() : kMissingTitleFields;
        QCOMPARE(Form->StatusText(), QStringLiteral("Izvještaj spremljen: ") + first + missing);
        QCOMPARE(Dialogs->Documents, QStringList{first});

        // After saving the project as Kuca.kvr: the document beside it.
        const QString beside = File(QStringLiteral("Kuca.") + ext);
        Save(File(QStringLiteral("Kuca.kvr")));
        Dialogs->SaveNames = {beside};
        (Form.get()->*kind.Button)->click();
        QCOMPARE(Dialogs->SaveAsked.last().FileName, beside);
        QVERIFY(kind.IsDocument(beside));
        QVERIFY(Form->ResultsValid);
        QVERIFY(Toolbar()->isEnabled() && Form->Pages->isEnabled());

        // A desktop without a program for the document, or one whose opener
        // fails: said so with the opener's reason, the file stays.
        Dialogs->DocumentOpens = false;
        Dialogs->OpenerMessage = OpenerFailure(3);
        Dialogs->SaveNames = {beside};
        (Form.get()->*kind.Button)->click();
        QCOMPARE(Dialogs->Errors.size(), 1);
        QCOMPARE(Dialogs->Errors[0], QStringLiteral("Izvještaj je spremljen, ali ga sustav ne može otvoriti: ") +
                                         OpenerFailure(3) + QStringLiteral("\r\n") + beside);
        // The status says it too, not only that the report was saved.
        QCOMPARE(Form->StatusText(), QStringLiteral("Izvještaj spremljen: ") + beside + QStringLiteral(" (nije otvoren: ") +
                                         OpenerFailure(3) + QStringLiteral(")"));
        QVERIFY(kind.IsDocument(beside));
    }

    // Stale results are recalculated first; the progress shows in the status
    // bar as the window repaints, and nothing else can run meanwhile.
    void exportAfterChangeRecalculatesAndBlocksCommands()
    {
        Calculate();
        Edit("B")->setText(QStringLiteral("13,5"));
        QVERIFY(!Form->ResultsValid);
        const QString path = File(QStringLiteral("Izvjestaj.docx"));
        Dialogs->SaveNames = {path};

        TPaintRecorder painted(Form->StatusBar);
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            // First event processing inside the export.
            checked = true;
            QVERIFY(Form->Exporting());
            QVERIFY(!Toolbar()->isEnabled() && !Form->Pages->isEnabled());
            QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                     Qt::WaitCursor);
            Form->Pages->setCurrentIndex(0);
            QTest::keyClick(Form.get(), Qt::Key_F9);
            QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
            QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
            QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(Form.get(), Qt::Key_P, Qt::ControlModifier);
            for (QPushButton* b : {Form->NewButton, Form->WordButton, Form->PdfButton, Form->PrintButton})
                QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(!Form->close());
        });
        Form->WordButton->click();
        QVERIFY(checked);
        QVERIFY2(Dialogs->Errors.isEmpty(), qPrintable(Dialogs->Errors.join(QStringLiteral("; "))));
        QCOMPARE(Form->Input.B, 13.5);
        QVERIFY(Form->ResultsValid);
        QVERIFY(Dialogs->StatusAtSave.value(0).startsWith(QStringLiteral("Proračun završen.")));
        // Nothing started meanwhile: one save dialog, no question, no preview,
        // no calculation.
        QCOMPARE(Dialogs->SaveAsked.size(), 1);
        QVERIFY(Dialogs->Questions.isEmpty());
        QVERIFY(Dialogs->Previews.isEmpty());
        QCOMPARE(Form->Pages->currentIndex(), 0);
        QVERIFY(Form->isVisible());
        // Each progress text was painted, in order.
        const QStringList progress{QStringLiteral("Pokretanje programa Word..."),
                                   QStringLiteral("Naslovna stranica..."), QStringLiteral("Spremanje dokumenta...")};
        qsizetype at = -1;
        for (const QString& text : progress) {
            const qsizetype found = painted.Painted.indexOf(text);
            QVERIFY2(found > at, qPrintable(text + QStringLiteral(" | ") + painted.Painted.join(QStringLiteral(" | "))));
            at = found;
        }
        QVERIFY(painted.Painted.size() > 10);  // the figure and chapter texts too
        QCOMPARE(Form->StatusText(), QStringLiteral("Izvještaj spremljen: ") + path + kMissingTitleFields);
        QVERIFY(Toolbar()->isEnabled() && Form->Pages->isEnabled());
        QVERIFY(IsDocx(path));
    }

    void exportWithInvalidNumberShowsOnlyTheCalculationError()
    {
        Edit("B")->setText(QStringLiteral("abc"));
        Form->SetStatusText(QStringLiteral("prije"));
        Form->WordButton->click();
        QCOMPARE(Dialogs->Errors, QStringList{QStringLiteral("Neispravan broj u polju: Širina / raspon B")});
        QVERIFY(Dialogs->SaveAsked.isEmpty());
        QVERIFY(Dialogs->Documents.isEmpty());
        QCOMPARE(Form->StatusText(), QStringLiteral("prije"));
    }

    void exportErrorIsShownAndRestoresTheWindow_data() { ExportKinds(); }
    void exportErrorIsShownAndRestoresTheWindow()
    {
        QFETCH(QString, ext);
        const TExportCase kind = ExportCase(ext);
        Calculate();
        Save(File(QStringLiteral("Kuca.kvr")));
        const TState before = State();
        const QString path = File(QStringLiteral("nema/Kuca.") + ext);
        Dialogs->SaveNames = {path};
        (Form.get()->*kind.Button)->click();
        QCOMPARE(Dialogs->Errors.size(), 1);
        QVERIFY2(Dialogs->Errors[0].startsWith(kind.Failure + QStringLiteral("\r\n")) &&
                     Dialogs->Errors[0].size() > kind.Failure.size() + 10,  // followed by the reason
                 qPrintable(Dialogs->Errors[0]));
        if (ext == QStringLiteral("docx")) {
            QVERIFY(Dialogs->Errors[0].endsWith(QStringLiteral("Datoteka \"") + path +
                                                QStringLiteral("\" ne može se spremiti: mapa ne postoji.")));
            QCOMPARE(Form->StatusText(), QStringLiteral("Spremanje dokumenta..."));  // the last progress text
        }
        QVERIFY(!Form->StatusText().startsWith(QStringLiteral("Izvještaj spremljen")));
        TState after = State();
        after.Status = before.Status;
        QVERIFY(after == before);
        QVERIFY(Dialogs->Documents.isEmpty());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(Toolbar()->isEnabled() && Form->Pages->isEnabled());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(Dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Kuca.kvr")});
    }

    // The PDF export and printing recalculate stale results first; input
    // that does not calculate shows only the calculation's error.
    void pdfAndPrintCalculateFirst_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("Izvoz u PDF") << false;
        QTest::newRow("Ispis...") << true;
    }
    void pdfAndPrintCalculateFirst()
    {
        QFETCH(bool, print);
        QPushButton* button = print ? Form->PrintButton : Form->PdfButton;
        auto asked = [&] { return print ? Dialogs->Previews.size() : Dialogs->SaveAsked.size(); };
        Calculate();
        Edit("B")->setText(QStringLiteral("13,5"));
        QVERIFY(!Form->ResultsValid);
        double paintedB = 0;
        Dialogs->WhilePainting = [&] { paintedB = Form->Input.B; };
        Dialogs->SaveNames = {File(QStringLiteral("Izvjestaj.pdf"))};
        button->click();
        QVERIFY2(Dialogs->Errors.isEmpty(), qPrintable(Dialogs->Errors.join(QStringLiteral("; "))));
        QCOMPARE(asked(), 1);
        QVERIFY(Form->ResultsValid);
        QCOMPARE(Form->Input.B, 13.5);
        if (print)
            QCOMPARE(paintedB, 13.5);
        else
            QVERIFY(Dialogs->StatusAtSave.value(0).startsWith(QStringLiteral("Proračun završen.")));

        Edit("B")->setText(QStringLiteral("abc"));
        Form->SetStatusText(QStringLiteral("prije"));
        button->click();
        QCOMPARE(Dialogs->Errors, QStringList{QStringLiteral("Neispravan broj u polju: Širina / raspon B")});
        QCOMPARE(asked(), 1);
        QCOMPARE(Form->StatusText(), QStringLiteral("prije"));
    }

    // --- Printing ----------------------------------------------------------------

    // The preview receives a printer on which the report is painted, with the
    // window locked meanwhile; closing it changes nothing, printing says so.
    void printPreviewPaintsTheReport()
    {
        Calculate();
        Form->SetStatusText(QStringLiteral("prije"));
        const TState before = State();
        bool locked = false;
        Dialogs->WhilePainting = [&] { locked = Form->Exporting() && !Toolbar()->isEnabled() && !Form->Pages->isEnabled(); };
        QTest::keyClick(Form->ReportView, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(Dialogs->Previews.size(), 1);
        QVERIFY(locked);
        QVERIFY2(IsReportPdf(Dialogs->Previews[0]), qPrintable(PdfText(Dialogs->Previews[0])));
        QVERIFY(Dialogs->Errors.isEmpty() && Dialogs->SaveAsked.isEmpty() && Dialogs->Documents.isEmpty());
        QVERIFY(State() == before);
        QVERIFY(Toolbar()->isEnabled() && Form->Pages->isEnabled() && !Form->Exporting());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        Dialogs->PreviewPrints = true;
        Form->PrintButton->click();
        QCOMPARE(Dialogs->Previews.size(), 2);
        QCOMPARE(Form->StatusText(), QStringLiteral("Izvještaj je poslan na ispis.") + kMissingTitleFields);
        QVERIFY(Dialogs->Errors.isEmpty());
    }

    // A printer that cannot be painted on: the error box after the preview,
    // the status bar as before.
    void printErrorIsShown()
    {
        Calculate();
        Form->SetStatusText(QStringLiteral("prije"));
        Dialogs->PreviewFolder = File(QStringLiteral("nema"));
        Dialogs->PreviewPrints = true;
        Form->PrintButton->click();
        QCOMPARE(Dialogs->Errors.size(), 1);
        QVERIFY2(Dialogs->Errors[0].startsWith(QStringLiteral("Greška pri ispisu:\r\n")) &&
                     Dialogs->Errors[0].size() > 25,
                 qPrintable(Dialogs->Errors[0]));
        QCOMPARE(Form->StatusText(), QStringLiteral("prije"));
        QVERIFY(Toolbar()->isEnabled() && Form->Pages->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void toolbarHoldsTheOutputCommands()
    {
        const QList<QPushButton*> buttons = Toolbar()->findChildren<QPushButton*>();
        QStringList captions;
        for (QPushButton* b : buttons) captions << b->text().remove(QLatin1Char('&'));
        const qsizetype word = captions.indexOf(QStringLiteral("Izvoz u Word"));
        QVERIFY(word >= 0);
        QCOMPARE(captions.mid(word, 4),
                 (QStringList{QStringLiteral("Izvoz u Word"), QStringLiteral("Izvoz u PDF"),
                              QStringLiteral("Izvoz u Excel"), QStringLiteral("Ispis...")}));
        QCOMPARE(Form->PrintAction->text(), QStringLiteral("&Ispis..."));
        QCOMPARE(Form->PrintButton->toolTip(), QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText));
        // Side by side, left to right, none covering another.
        for (qsizetype i = word; i < word + 2; ++i)
            QVERIFY(buttons[i]->geometry().right() < buttons[i + 1]->geometry().left());
    }

    // The real preview: A4, a Croatian title, the pages of the report.
    void realPrintPreview()
    {
        Calculate();
        TQtDialogs real;
        QString title;
        int pages = 0;
        QPageSize::PageSizeId size = QPageSize::Custom;
        int painted = 0;
        bool toolbarFits = false;
        OnModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            title = dialog->windowTitle();
            size = dialog->printer()->pageLayout().pageSize().id();
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) pages = preview->pageCount();
            // The whole toolbar shows, its print button included (not behind
            // the extension arrow).
            if (auto* toolbar = dialog->findChild<QToolBar*>()) toolbarFits = toolbar->width() >= toolbar->sizeHint().width();
            const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
            if (!shots.isEmpty()) dialog->grab().save(QDir(shots).filePath(QStringLiteral("preview.png")));
            dialog->reject();
        });
        const bool printed = real.PrintPreview(Form.get(), [&](QPrinter& printer) {
            ++painted;
            PaintReport(printer, Form->ReportLines, Form->Input, Form->Results, Form->ReportLogo(), kProgramTitle,
                        [](const std::string&) {});
        });
        QVERIFY(!printed);
        QCOMPARE(title, QStringLiteral("Pregled ispisa"));
        QCOMPARE(size, QPageSize::A4);
        QVERIFY(painted >= 1);
        QVERIFY(pages >= 1);
        QVERIFY(toolbarFits);
    }

    // --- About and the real boxes ---------------------------------------------------

    void aboutText()
    {
        Form->AboutButton->click();
        QCOMPARE(Dialogs->Infos.size(), 1);
        const QStringList lines = Dialogs->Infos[0].split(QStringLiteral("\r\n"));
        const QStringList expected{
            QStringLiteral("Korvanta Analyzer 1.0"),
            QString(),
            QStringLiteral("Globalna analiza opterećenja građevina:"),
            QStringLiteral("obiteljske kuće, višekatne zgrade i hale."),
            QString(),
            QStringLiteral("Stalno, uporabno, snijeg, vjetar, temperatura, potres,"),
            QStringLiteral("tlak tla i uporabno opterećenje na podrumski zid."),
            QString(),
            QStringLiteral("HRN EN 1990, HRN EN 1991-1-1/-3/-4/-5, HRN EN 1997-1, HRN EN 1998-1/-5"),
            QString(),
            QStringLiteral("Rezultati su pomoć pri izradi projekta i potrebno ih je provjeriti.")};
        QCOMPARE(lines.size(), 11);
        for (int i = 0; i < 11; ++i) QCOMPARE(lines[i], expected[i]);
        QVERIFY(!Dialogs->Infos[0].contains(QRegularExpression(QStringLiteral("(^|[^\r])\n"))));
    }

    // The real boxes: the About text with an information icon, the three
    // Croatian buttons of the unsaved-changes question. With
    // KV_SCREENSHOT_DIR set, each box is also saved there as a PNG.
    void realBoxes()
    {
        TQtDialogs real;
        const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        QStringList wrapped;
        auto answer = [&](const QString& shot, const QString& click, QString& text, QMessageBox::Icon& icon,
                          QStringList& captions) {
            QTimer::singleShot(0, this, [&, shot, click] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                text = box->text();
                icon = box->icon();
                // Each line of the text fits the label: no line is wrapped.
                if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                    for (const QString& line : text.split(QLatin1Char('\n')))
                        if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width())
                            wrapped << line;
                if (!shots.isEmpty()) box->grab().save(QDir(shots).filePath(shot));
                QAbstractButton* chosen = nullptr;
                for (QAbstractButton* b : box->buttons()) {
                    const QString caption = QString(b->text()).remove(QLatin1Char('&'));
                    captions << caption;
                    if (caption == click) chosen = b;
                }
                if (chosen)
                    chosen->click();
                else
                    box->reject();
            });
        };
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList captions;
        answer(QStringLiteral("about.png"), QStringLiteral("OK"), text, icon, captions);
        real.ShowInfo(Form.get(), AboutText());
        QCOMPARE(text, QString(AboutText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(wrapped, QStringList{});

        const std::pair<QString, TAnswer> cases[] = {
            {QStringLiteral("Da"), TAnswer::Yes}, {QStringLiteral("Ne"), TAnswer::No},
            {QStringLiteral("Odustani"), TAnswer::Cancel}, {QString(), TAnswer::Cancel}};
        for (const auto& [click, expected] : cases) {
            captions.clear();
            answer(QStringLiteral("question.png"), click, text, icon, captions);
            QCOMPARE(real.AskYesNoCancel(Form.get(), kSaveQuestion), expected);
            captions.sort();
            QCOMPARE(captions, (QStringList{QStringLiteral("Da"), QStringLiteral("Ne"), QStringLiteral("Odustani")}));
            QCOMPARE(text, kSaveQuestion);
        }

        captions.clear();
        answer(QStringLiteral("error.png"), QStringLiteral("OK"), text, icon, captions);
        real.ShowError(Form.get(), QStringLiteral("Greška pri izvozu u Word:\r\nDokument \"/nema/Kuca.docx\" ne može se spremiti: No such file or directory"));
        QCOMPARE(icon, QMessageBox::Critical);
        QVERIFY(text.startsWith(QStringLiteral("Greška pri izvozu u Word:\nDokument")));
    }

    // The title follows the session's caption: "*" set by a keystroke and a
    // check box, gone when the change is taken back, saved or the file opened
    // again (the caption's rules are the session's test).
    void titleMarksUnsavedChanges()
    {
        const QString b = Edit("B")->text();
        QTest::keyClick(Edit("B"), Qt::Key_7);
        QCOMPARE(Form->windowTitle(), QLatin1Char('*') + kNewCaption);
        Edit("B")->setText(b);
        QCOMPARE(Form->windowTitle(), kNewCaption);
        QTest::keyClick(Edit("B"), Qt::Key_7);
        Save(File(QStringLiteral("kuca.kvr")));
        QCOMPARE(Form->windowTitle(), QStringLiteral("Korvanta Analyzer - kuca.kvr"));
        Form->SetSwitch("SnowGuard", !Form->GetSwitch("SnowGuard"));
        QCOMPARE(Form->windowTitle(), QStringLiteral("Korvanta Analyzer - *kuca.kvr"));
        Dialogs->Answers3 = {TAnswer::No};
        Dialogs->OpenNames = {File(QStringLiteral("kuca.kvr"))};
        Form->OpenButton->click();
        QCOMPARE(Form->windowTitle(), QStringLiteral("Korvanta Analyzer - kuca.kvr"));
    }

    // Names a save dialog refuses, saying why, before it closes.
    void saveNameProblems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        const QString blank = QStringLiteral("Upišite naziv datoteke");
        QTest::newRow("fine") << "Kuca.kvr" << QString();
        QTest::newRow("blanks inside") << "Kuća Horvat 2.kvr" << QString();
        QTest::newRow("blank") << "   .kvr" << blank;
        QTest::newRow("extension only") << ".kvr" << blank;
        QTest::newRow("tab") << "\t.docx" << blank;
        QTest::newRow("no folder") << "nema/Kuca.kvr" << QStringLiteral("Mapa ne postoji: ");
    }
    void saveNameProblems()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        const QString found = SaveNameProblem(File(name));
        QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.startsWith(problem), qPrintable(found));
    }

    // The real save dialog stays open on a blank name and says so.
    void realSaveDialogRefusesBlankName()
    {
        TQtDialogs real;
        QString said;
        bool stillOpen = false;
        OnModal<QFileDialog>([&](QFileDialog* dialog) {
            dialog->setDirectory(Dir->path());
            dialog->selectFile(QStringLiteral("   "));
            OnModal<QMessageBox>([&](QMessageBox* box) {
                said = box->text();
                box->accept();
            });
            static_cast<QDialog*>(dialog)->accept();
            stillOpen = dialog->isVisible();
            dialog->reject();
        });
        const QString chosen = real.AskSaveFileName(
            Form.get(), {QStringLiteral("Spremi projekt"), kProjectFilter, QStringLiteral("kvr"), QStringLiteral("Projekt.kvr")});
        QVERIFY(chosen.isEmpty());
        QVERIFY(stillOpen);
        QVERIFY2(said.startsWith(QStringLiteral("Upišite naziv datoteke")), qPrintable(said));
        QVERIFY(QDir(Dir->path()).entryList(QDir::Files).isEmpty());
    }

    // The real opener (xdg-open on the PATH): its exit code becomes the
    // reason; a started program counts as opened.
    void realOpenerReportsFailure_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::newRow("opened") << 0;
        QTest::newRow("no program") << 3;
        QTest::newRow("program failed") << 4;
    }
    void realOpenerReportsFailure()
    {
        QFETCH(int, exitCode);
        const QString opener = File(QStringLiteral("xdg-open"));
        QFile script(opener);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(exitCode).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", Dir->path().toUtf8() + ':' + path);
        QString message;
        const bool opened = TQtDialogs().OpenDocument(File(QStringLiteral("Kuca.pdf")), message);
        qputenv("PATH", path);
        QCOMPARE(opened, exitCode == 0);
        QCOMPARE(message, exitCode == 0 ? QString() : OpenerFailure(exitCode));
    }

    void filterTextsAsDialogFilters()
    {
        QCOMPARE(QtNameFilters(QStringLiteral("Korvanta projekt (*.kvr)|*.kvr|Sve datoteke (*.*)|*.*")),
                 (QStringList{QStringLiteral("Korvanta projekt (*.kvr)"), QStringLiteral("Sve datoteke (*.*)")}));
        QCOMPARE(QtNameFilters(QStringLiteral("Word dokument|*.docx;*.doc")),
                 QStringList{QStringLiteral("Word dokument (*.docx *.doc)")});
        QVERIFY(QtNameFilters(QString()).isEmpty());
    }

    // The real save dialog proposes the name, offers the filters and adds
    // the default extension to a name typed without one.
    void realSaveDialogAddsExtension()
    {
        TQtDialogs real;
        QStringList filters;
        QString suffix;
        OnModal<QFileDialog>([&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            dialog->setDirectory(Dir->path());
            dialog->selectFile(QStringLiteral("Kuca"));
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the Save button
        });
        const QString chosen = real.AskSaveFileName(
            Form.get(), {QStringLiteral("Spremi projekt"), kProjectFilter, QStringLiteral("kvr"), QStringLiteral("Projekt.kvr")});
        QCOMPARE(filters, QStringList{QStringLiteral("Korvanta projekt (*.kvr)")});
        QCOMPARE(suffix, QStringLiteral("kvr"));
        QCOMPARE(chosen, File(QStringLiteral("Kuca.kvr")));
    }

private:
    QWidget* Toolbar() const { return Form->Toolbar; }

    // Answers the modal dialog of type T once it runs; another modal window
    // is closed instead.
    template <class T>
    void OnModal(const std::function<void(T*)>& answer)
    {
        QTimer::singleShot(0, this, [answer] {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
                answer(dialog);
            else if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        });
    }

    // The two exports of the report, told apart by their extension.
    struct TExportCase {
        QPushButton* TMainForm::*Button;
        QString Filter, Failure;
        bool (*IsDocument)(const QString&);
    };
    static void ExportKinds()
    {
        QTest::addColumn<QString>("ext");
        QTest::newRow("Word") << QStringLiteral("docx");
        QTest::newRow("PDF") << QStringLiteral("pdf");
    }
    static TExportCase ExportCase(const QString& ext)
    {
        if (ext == QStringLiteral("pdf"))
            return {&TMainForm::PdfButton, QStringLiteral("PDF dokument (*.pdf)|*.pdf"),
                    QStringLiteral("Greška pri izvozu u PDF:"), IsReportPdf};
        return {&TMainForm::WordButton, QStringLiteral("Word dokument (*.docx)|*.docx"),
                QStringLiteral("Greška pri izvozu u Word:"), IsDocx};
    }
};

QTEST_MAIN(TCommandsTest)
#include "test_commands.moc"
