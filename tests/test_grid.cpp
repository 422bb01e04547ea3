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
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/widgets.h"
#include "project/binding.h"
#include "window_testing.h"

using namespace kv;

class TGridTest : public QObject, public test::TWindowFixture {
    Q_OBJECT

    TLayerGrid* Grid(int k) { return Form->LayerGrids[static_cast<std::size_t>(k)]; }
    // The grid's page shown and the editor opened on (row, column).
    QLineEdit* OpenEditor(TLayerGrid* grid, int row, int column) { return CellEditor(grid->Kind(), row, column); }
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

    // Yes to every question, unsaved changes given up.
    void init()
    {
        QVERIFY(OpenWindow(QSize(1200, 900)));
        Dialogs->YesWhenEmpty = true;
        Dialogs->Answer3WhenEmpty = TAnswer::No;
    }

    void cleanup() { CloseWindow(); }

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

    // A grid holds 30 rows: "+ sloj" and Ctrl+Insert add none past them and
    // the status bar says why.
    void thirtyRowsAtMost()
    {
        TLayerGrid* grid = Grid(0);
        ShowRows(grid, TGridRows(29, TGridRow{QStringLiteral("Sloj"), {}, {}, QStringLiteral("0,1")}));
        Form->AddLayerButtons[0]->click();
        QCOMPARE(grid->RowCount(), 30);
        QCOMPARE(grid->currentRow(), 29);
        QVERIFY(Form->StatusText() != QStringLiteral("Tablica slojeva može imati najviše 30 slojeva."));

        Form->AddLayerButtons[0]->click();
        QCOMPARE(grid->RowCount(), 30);
        QCOMPARE(Form->PageValues().Grids[0].size(), 30u);
        QCOMPARE(Form->StatusText(), QStringLiteral("Tablica slojeva može imati najviše 30 slojeva."));

        QLineEdit* editor = OpenEditor(grid, 3, 0);
        QVERIFY(editor);
        Form->SetStatusText(QString());
        QTest::keyClick(editor, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(grid->RowCount(), 30);
        QCOMPARE(grid->Cell(3, 0), QStringLiteral("Sloj"));
        QCOMPARE(Form->StatusText(), QStringLiteral("Tablica slojeva može imati najviše 30 slojeva."));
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
            Dialogs->OpenNames = {QStringLiteral(KV_TEST_DATA "/windows1250.kvr")};
            Form->OpenButton->click();
        } else if (how == QStringLiteral("defaults")) {
            Form->SetChoice("BuildType", 2);
        } else {
            Form = std::make_unique<TMainForm>(*Dialogs);
            Form->Pages->BuildAllPages();  // as after its first paint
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
        QScrollArea* page = Form->Pages->PageArea(Form->Pages->currentIndex());
        TLayerGrid* wall = Grid(2);
        QVERIFY(page && FocusedEditor(wall));
        const QRect cell = wall->visualRect(wall->currentIndex());
        QTRY_VERIFY(page->viewport()->rect().contains(
            QRect(wall->viewport()->mapTo(page->viewport(), cell.topLeft()), cell.size())));
    }

    // The g column shows a typed g with the decimals of a computed one (and
    // of the report); the cell keeps every digit typed, and a text that is
    // no number shows as it is.
    void weightColumnShowsOneCountOfDecimals()
    {
        TLayerGrid* grid = Grid(0);
        TLayerSet set;
        AddLayer(set, "Crijep", 0.06, 22, 0);
        AddLayer(set, "Folija", 0, 0, 0.5);
        AddLayer(set, "Lim", 0, 0, 0.0426);
        TGridRows rows = ShowLayerSet(set);  // as a project file shows them
        rows.push_back({QStringLiteral("Daska"), {}, {}, QStringLiteral("1,2x")});
        rows.push_back({QStringLiteral("Letve"), {}, {}, {}});
        ShowRows(grid, rows);
        QLineEdit* g = OpenEditor(grid, 4, 3);
        QVERIFY(g);
        QTest::keyClick(g, Qt::Key_2);
        QTest::keyClick(g, Qt::Key_Tab);
        const QStringList shown{QStringLiteral("1,320"), QStringLiteral("0,500"), QStringLiteral("0,043"),
                                QStringLiteral("1,2x"), QStringLiteral("2,000")};
        for (int row = 0; row < shown.size(); ++row) QCOMPARE(ShownText(grid, row, 3), shown[row]);
        QCOMPARE(grid->Cell(2, 3), QStringLiteral("0,0426"));
        QCOMPARE(grid->Cell(4, 3), QStringLiteral("2"));
        QCOMPARE(ShownText(grid, 0, 1), QStringLiteral("0,06"));  // d and gamma as typed
    }

private:
    // The text the grid paints in a cell.
    static QString ShownText(TLayerGrid* grid, int row, int column)
    {
        struct TOpen : QStyledItemDelegate {
            using QStyledItemDelegate::initStyleOption;
        };
        QStyleOptionViewItem option;
        auto* delegate = static_cast<QStyledItemDelegate*>(grid->itemDelegate());
        (delegate->*&TOpen::initStyleOption)(&option, grid->model()->index(row, column));
        return option.text;
    }
};

QTEST_MAIN(TGridTest)
#include "test_grid.moc"
