// The layer grids of the main window driven as a person drives them, on the
// offscreen platform: fast clicks and typing, invalid numbers, Escape, Tab in
// and out, page changes from a cell editor, the current row and the height.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/widgets.h"
#include "project/binding.h"
#include "window_testing.h"

using namespace kv;

namespace {

// Says Yes to every question, discards unsaved changes and opens one file.
struct TAgreeingDialogs : TDialogs {
    QStringList Errors;
    QString OpenPath;

    void ShowError(QWidget*, const QString& text) override { Errors << text; }
    void ShowInfo(QWidget*, const QString&) override {}
    bool AskYesNo(QWidget*, const QString&) override { return true; }
    TAnswer AskYesNoCancel(QWidget*, const QString&) override { return TAnswer::No; }
    QString AskOpenFileName(QWidget*, const TFileDialog&) override { return OpenPath; }
    QString AskSaveFileName(QWidget*, const TFileDialog&) override { return {}; }
    bool AskYesNoDefaultNo(QWidget*, const QString&) override { return true; }
    bool OpenDocument(const QString&, QString&) override { return false; }
    bool PrintPreview(QWidget*, const std::function<void(QPrinter&)>&) override { return false; }
};

}  // namespace

class TGridTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TAgreeingDialogs> Dialogs;
    std::unique_ptr<TMainForm> Form;

    TLayerGrid* Grid(int k) { return Form->LayerGrids[static_cast<std::size_t>(k)]; }
    // Shows rows in a grid as a file or the defaults do: through the session.
    void ShowRows(TLayerGrid* grid, const TGridRows& rows)
    {
        TPageValues pages = Form->PageValues();
        pages.Grids[static_cast<std::size_t>(grid->Kind())] = rows;
        Form->ShowPageValues(pages);
    }
    QLineEdit* FocusedEditor(TLayerGrid* grid)
    {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && grid->isAncestorOf(editor) ? editor : nullptr;
    }
    // The grid's page shown and the editor opened on (row, column).
    QLineEdit* OpenEditor(TLayerGrid* grid, int row, int column)
    {
        Form->Pages->setCurrentIndex(1);
        grid->setFocus();
        grid->setCurrentCell(row, column);
        return FocusedEditor(grid);
    }
    QPoint CellCentre(TLayerGrid* grid, int row, int column)
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    // The focus in the project name on page 1, then the grid's page shown:
    // the grid keeps its current cell but has no focus.
    void LeaveGridUnfocused()
    {
        Form->Pages->setCurrentIndex(0);
        Form->FieldControl("ProjectName")->setFocus();
        Form->Pages->setCurrentIndex(1);
        QVERIFY(!Grid(1)->hasFocus());
    }

private slots:
    void initTestCase() { SetDecimalSeparator(','); }
    void cleanupTestCase() { SetDecimalSeparator('.'); }

    void init()
    {
        Dialogs = std::make_unique<TAgreeingDialogs>();
        Form = std::make_unique<TMainForm>(*Dialogs);
        Form->resize(1200, 900);
        QVERIFY(kv::test::ShowActive(*Form));
    }

    void cleanup()
    {
        Form.reset();
        Dialogs.reset();
    }

    // A click on a cell of an unfocused grid followed at once by typing puts
    // every character into the cell, on the current cell and on another one.
    void fastClickThenTypeKeepsEveryCharacter_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("alreadyCurrent");
        QTest::addColumn<QString>("typed");
        QTest::newRow("current g cell") << 3 << true << QStringLiteral("12345");
        QTest::newRow("current name cell") << 0 << true << QStringLiteral("Parket");
        QTest::newRow("other d cell") << 1 << false << QStringLiteral("0,025");
        QTest::newRow("other name cell") << 0 << false << QStringLiteral("Parket");
    }
    void fastClickThenTypeKeepsEveryCharacter()
    {
        QFETCH(int, column);
        QFETCH(bool, alreadyCurrent);
        QFETCH(QString, typed);
        TLayerGrid* grid = Grid(1);
        OpenEditor(grid, 1, alreadyCurrent ? column : (column + 2) % 4);
        LeaveGridUnfocused();

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, column));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(grid->Cell(1, column), typed);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), column);
        // Past the double-click interval nothing changes any more.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QCOMPARE(grid->Cell(1, column), typed);
        QVERIFY(FocusedEditor(grid));
    }

    // Text that is not a number in a number column counts as 0, but the cell
    // turns red and the total says the input is invalid, until it is mended.
    void invalidNumberIsShownNotSilent()
    {
        TLayerGrid* grid = Grid(1);
        ShowRows(grid, {{QStringLiteral("Estrih"), {}, {}, QStringLiteral("1,5")},
                       {QStringLiteral("Parket"), {}, {}, QStringLiteral("0,2")}});
        const QColor normal = grid->item(1, 3)->foreground().color();
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 1,700 kN/m2"));

        QLineEdit* editor = OpenEditor(grid, 1, 3);
        QVERIFY(editor);
        editor->end(false);
        QTest::keyClick(editor, Qt::Key_M);
        QCOMPARE(grid->Cell(1, 3), QStringLiteral("0,2m"));
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 1,500 kN/m2 (neispravan unos)"));
        QCOMPARE(editor->palette().color(QPalette::Text), grid->item(1, 3)->foreground().color());
        QVERIFY(grid->item(1, 3)->foreground().color() != normal);
        QCOMPARE(grid->item(1, 3)->foreground().color().red() > 150, true);
        // Another grid's total is not touched, and the calculation reads 0.
        QVERIFY(!Form->LayerTotals[0]->text().contains(QStringLiteral("neispravan")));
        TInput in;
        Form->ReadInput(in);
        QCOMPARE(in.Layers[1].Items[1].g, 0.0);

        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 1,700 kN/m2"));
        QCOMPARE(grid->item(1, 3)->foreground().color(), normal);

        // Shown from a file or the defaults, a bad cell is marked the same way;
        // an empty number cell is not bad, nor is a name.
        ShowRows(grid, {{QStringLiteral("x1"), QStringLiteral("0.2"), QStringLiteral("2 5"), QString()}});
        QVERIFY(grid->item(0, 2)->foreground().color() != normal);
        QCOMPARE(grid->item(0, 1)->foreground().color(), normal);
        QCOMPARE(grid->item(0, 0)->foreground().color(), normal);
        QCOMPARE(grid->item(0, 3)->foreground().color(), normal);
        QVERIFY(Form->LayerTotals[1]->text().endsWith(QStringLiteral(" (neispravan unos)")));
    }

    // Escape gives the row back the texts it had when it was entered, with
    // the g computed from them and the total.
    void escapeRestoresTheCell()
    {
        TLayerGrid* grid = Grid(1);
        ShowRows(grid, {{QStringLiteral("Estrih"), QStringLiteral("0,05"), QStringLiteral("22"), QStringLiteral("1,100")}});
        const TGridRows before = grid->Rows();
        QLineEdit* editor = OpenEditor(grid, 0, 1);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("0,1"));
        QCOMPARE(grid->Cell(0, 3), QStringLiteral("2,200"));
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 2,200 kN/m2"));

        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(grid->Rows(), before);
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 1,100 kN/m2"));
        // The editor stays on the cell and shows the old text.
        editor = FocusedEditor(grid);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("0,05"));
        QCOMPARE(grid->currentColumn(), 1);

        // Escape gives back the whole row as it was when the row was
        // entered, the cells edited before this one included.
        QTest::keyClicks(editor, QStringLiteral("0,1"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30"));
        QCOMPARE(grid->Cell(0, 3), QStringLiteral("3,000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(grid->Rows(), before);
        QCOMPARE(Form->PageValues().Grids[1], before);
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 1,100 kN/m2"));

    }

    // Tab walks the cells and leaves after the last one for "+ sloj";
    // Shift+Tab walks back and leaves before the first one.
    void tabLeavesTheGridAtItsEnds()
    {
        TLayerGrid* grid = Grid(1);
        grid->SetRows({{QStringLiteral("a"), {}, {}, QStringLiteral("1")}, {QStringLiteral("b"), {}, {}, QStringLiteral("2")}});
        QVERIFY(OpenEditor(grid, 0, 0));
        for (int step = 1; step < 8; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(grid->currentRow() * 4 + grid->currentColumn(), step);
            QVERIFY(FocusedEditor(grid));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form->AddLayerButtons[1]);
        QCOMPARE(grid->Rows()[1][3], QStringLiteral("2"));

        // Back into the grid from "+ sloj" and through it to the widget before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(FocusedEditor(grid));
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 3);
        for (int step = 6; step >= 0; --step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(grid->currentRow() * 4 + grid->currentColumn(), step);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), Form->RemoveLayerButtons[0]);
    }

    // Ctrl+Tab, Ctrl+PgDn and their reverse change the page from a cell editor.
    void pageKeysWorkFromACellEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 2;
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << 2;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << 0;
    }
    void pageKeysWorkFromACellEditor()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        TLayerGrid* grid = Grid(0);
        QVERIFY(OpenEditor(grid, 0, 1));
        const TGridRows before = grid->Rows();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Form->Pages->currentIndex(), page);
        QCOMPARE(grid->Rows(), before);
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 1);
    }

    // A data row is current after start-up, New, Open and the building-type
    // defaults, so "- sloj" at once removes the first row.
    void firstRowIsCurrentAfterEveryFill_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"start-up", "New", "Open", "defaults"}) QTest::newRow(how) << QString::fromLatin1(how);
    }
    void firstRowIsCurrentAfterEveryFill()
    {
        QFETCH(QString, how);
        for (int k = 0; k < 3; ++k) Grid(k)->setCurrentCell(Grid(k)->RowCount() - 1, 2);
        if (how == QStringLiteral("New")) {
            Form->NewButton->click();
        } else if (how == QStringLiteral("Open")) {
            Dialogs->OpenPath = QStringLiteral(KV_TEST_DATA "/windows1250.kvr");
            Form->OpenButton->click();
        } else if (how == QStringLiteral("defaults")) {
            Form->SetChoice("BuildType", 2);
        } else {
            Form = std::make_unique<TMainForm>(*Dialogs);
        }
        QVERIFY2(Dialogs->Errors.isEmpty(), qPrintable(Dialogs->Errors.join(QStringLiteral("; "))));
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(Grid(k)->currentRow(), 0);
            QCOMPARE(Grid(k)->currentColumn(), 0);
        }
        TLayerGrid* grid = Grid(0);
        const TGridRows before = grid->Rows();
        QVERIFY(before.size() > 1);
        Form->RemoveLayerButtons[0]->click();
        QCOMPARE(grid->Rows(), TGridRows(before.begin() + 1, before.end()));
    }

    // Each grid shows all its rows without an inner vertical scroll bar, and
    // follows rows added and removed; up to 30 rows fit.
    void gridHeightFollowsTheRows()
    {
        Form->Pages->setCurrentIndex(1);
        TLayerGrid* grid = Grid(0);
        auto fits = [&] {
            QCoreApplication::processEvents();
            const QRect last = grid->visualRect(grid->model()->index(grid->RowCount() - 1, 0));
            return !grid->verticalScrollBar()->isVisible() && last.bottom() < grid->viewport()->height() &&
                   grid->viewport()->height() - last.bottom() <= last.height();
        };
        for (int k = 0; k < 3; ++k) QVERIFY(Grid(k)->RowCount() > 0);
        QVERIFY(fits());
        const int oneRowLess = grid->height();
        Form->AddLayerButtons[0]->click();
        QVERIFY(fits());
        QCOMPARE(grid->height() - oneRowLess, grid->rowHeight(0));
        Form->RemoveLayerButtons[0]->click();
        QVERIFY(fits());
        QCOMPARE(grid->height(), oneRowLess);

        TGridRows rows(30, TGridRow{QStringLiteral("s"), {}, {}, QStringLiteral("1")});
        grid->SetRows(rows);
        QVERIFY(fits());
        grid->SetRows({});
        QVERIFY(fits());
        QVERIFY(grid->height() < oneRowLess);

        // The page scrolls down to a row added below its visible part.
        Form->resize(1200, 600);
        for (int i = 0; i < 20; ++i) Form->AddLayerButtons[2]->click();
        auto* page = qobject_cast<QScrollArea*>(Form->Pages->currentWidget());
        TLayerGrid* wall = Grid(2);
        QVERIFY(page && FocusedEditor(wall));
        const QRect cell = wall->visualRect(wall->currentIndex());
        QTRY_VERIFY(page->viewport()->rect().contains(
            QRect(wall->viewport()->mapTo(page->viewport(), cell.topLeft()), cell.size())));
    }
};

QTEST_MAIN(TGridTest)
#include "test_grid.moc"
