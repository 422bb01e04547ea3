// What the keyboard does in the shown window: a field reached by keys has
// its text selected (typing replaces the value), a bad number shows at once,
// F9 refuses a layer cell that is no number, Ctrl+Z and Ctrl+Shift+Z undo
// and redo whole edits, and no keystroke after a command runs another one.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <memory>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/style.h"
#include "app/widgets.h"
#include "calc/report.h"
#include "project/fields.h"
#include "window_testing.h"

using namespace kv;

namespace {

struct TFakeDialogs : TDialogs {
    QStringList Errors, Questions;
    QStringList SaveNames;
    void ShowError(QWidget*, const QString& text) override { Errors << text; }
    void ShowInfo(QWidget*, const QString&) override {}
    bool AskYesNo(QWidget*, const QString& text) override
    {
        Questions << text;
        return false;
    }
    bool AskYesNoDefaultNo(QWidget* parent, const QString& text) override { return AskYesNo(parent, text); }
    TAnswer AskYesNoCancel(QWidget*, const QString&) override { return TAnswer::Cancel; }
    QString AskOpenFileName(QWidget*, const TFileDialog&) override { return {}; }
    // A file dialog takes the focus from the window while it is open.
    QString AskSaveFileName(QWidget*, const TFileDialog&) override
    {
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        return SaveNames.isEmpty() ? QString() : SaveNames.takeFirst();
    }
    bool OpenDocument(const QString&, QString&) override { return true; }
    bool PrintPreview(QWidget*, const std::function<void(QPrinter&)>&) override { return false; }
};

}  // namespace

class TKeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFakeDialogs> Dialogs;
    std::unique_ptr<TMainForm> Form;

    QLineEdit* Edit(const char* key) { return qobject_cast<QLineEdit*>(Form->FieldControl(key)); }
    QWidget* Focus() { return QApplication::focusWidget(); }
    int PageOf(const char* key) { return Fields()[static_cast<std::size_t>(FindField(key))].Page; }

private slots:
    void initTestCase() { SetDecimalSeparator(','); }
    void cleanupTestCase() { SetDecimalSeparator('.'); }
    void init()
    {
        Dialogs = std::make_unique<TFakeDialogs>();
        Form = std::make_unique<TMainForm>(*Dialogs);
        QVERIFY(kv::test::ShowActive(*Form));
    }
    void cleanup()
    {
        Form.reset();
        Dialogs.reset();
    }

    // However a field gets the focus from the keyboard, "35" typed into it
    // is the value: never appended to the old one (38 becoming 3835).
    void typingReplacesTheValueOfAFieldReachedByKeys_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"start-up", "Ctrl+PgDn", "Ctrl+Tab", "Alt letter", "after a message"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void typingReplacesTheValueOfAFieldReachedByKeys()
    {
        QFETCH(QString, how);
        const int thermal = PageOf("Tmax");
        if (how == QStringLiteral("Ctrl+PgDn") || how == QStringLiteral("Ctrl+Tab")) {
            const Qt::Key key = how == QStringLiteral("Ctrl+Tab") ? Qt::Key_Tab : Qt::Key_PageDown;
            while (Form->Pages->currentIndex() != thermal) QTest::keyClick(Focus(), key, Qt::ControlModifier);
        } else if (how == QStringLiteral("Alt letter")) {
            const QString caption = Form->Pages->tabText(thermal);
            const QChar letter = caption.at(caption.indexOf(QLatin1Char('&')) + 1);
            QTest::keyClick(Focus(), letter.toLower().toLatin1(), Qt::AltModifier);
            QCOMPARE(Form->Pages->currentIndex(), thermal);
        } else if (how == QStringLiteral("after a message")) {
            Edit("Tmax")->setText(QStringLiteral("3a8"));
            QTest::keyClick(Focus(), Qt::Key_F9);
            QCOMPARE(Dialogs->Errors.size(), 1);
            QVERIFY(Dialogs->Errors[0].startsWith(QStringLiteral("Neispravan broj u polju: ")));
        }
        auto* edit = qobject_cast<QLineEdit*>(Focus());
        QVERIFY(edit);
        QVERIFY(Form->isAncestorOf(edit));
        QVERIFY(!edit->text().isEmpty());
        QTest::keyClicks(edit, QStringLiteral("35"));
        QCOMPARE(edit->text(), QStringLiteral("35"));
        if (how == QStringLiteral("after a message")) QCOMPARE(edit, Edit("Tmax"));
    }

    // A number field shows text that is no number in red while it is typed.
    void badNumberShowsAtOnce()
    {
        QLineEdit* b = Edit("B");
        const QColor normal = b->palette().color(QPalette::Text);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, QStringLiteral("1O"));
        QCOMPARE(b->palette().color(QPalette::Text), kInvalidText);
        QTest::keyClick(b, Qt::Key_Backspace);
        QCOMPARE(b->palette().color(QPalette::Text), normal);
        // A text field takes any text.
        QTest::keyClicks(Edit("Location"), QStringLiteral("x1O"));
        QVERIFY(Edit("Location")->palette().color(QPalette::Text) != kInvalidText);
    }

    // d typed as "O,05" leaves the g of the old d in its row: F9 refuses,
    // names the build-up and the row, and shows the cell.
    void calculationRefusesAnInvalidLayerCell()
    {
        TLayerGrid* grid = Form->LayerGrids[1];
        Form->Pages->setCurrentIndex(PageOf("qkFloor") == 1 ? 2 : 1);
        grid->setFocus();
        grid->setCurrentCell(0, 1);
        auto* editor = qobject_cast<QLineEdit*>(Focus());
        QVERIFY(editor && grid->isAncestorOf(editor));
        const QString g = grid->Cell(0, 3);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("O,05"));
        QCOMPARE(grid->Cell(0, 3), g);  // the old g stays beside the bad d
        Form->Pages->setCurrentIndex(0);
        Edit("B")->setFocus();
        QTest::keyClick(Focus(), Qt::Key_F9);
        QCOMPARE(Dialogs->Errors.size(), 1);
        QVERIFY2(Dialogs->Errors[0].contains(QStringLiteral("red 1")), qPrintable(Dialogs->Errors[0]));
        QVERIFY(!Form->ResultsValid);
        QVERIFY(Form->ReportView->toPlainText().isEmpty());
        QVERIFY(Form->Pages->currentWidget()->isAncestorOf(grid));
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(Focus() == grid || grid->isAncestorOf(Focus()));
    }

    // Ctrl+Z takes back the whole edit of a field, not a key; Ctrl+Shift+Z
    // and Ctrl+Y bring it again; "- sloj" is undone the same way.
    void undoAndRedoByKeys()
    {
        QLineEdit* b = Edit("B");
        const QString before = b->text();
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(b, QStringLiteral("14,5"));
        Edit("L")->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(Focus(), QStringLiteral("20"));
        QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(b->text(), QStringLiteral("14,5"));
        QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(b->text(), before);
        QVERIFY(!Form->HasUnsavedChanges());
        QVERIFY(!Form->windowTitle().startsWith(QLatin1Char('*')));
        QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(b->text(), QStringLiteral("14,5"));
        QTest::keyClick(Focus(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Edit("L")->text(), QStringLiteral("20"));

        TLayerGrid* wall = Form->LayerGrids[2];
        const TGridRows rows = wall->Rows();
        wall->setCurrentCell(0, 0);
        Form->RemoveLayerButtons[2]->click();
        QVERIFY(Form->StatusText().startsWith(QStringLiteral("Uklonjen sloj")));
        QCOMPARE(wall->RowCount(), static_cast<int>(rows.size()) - 1);
        QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(wall->Rows(), rows);
        QCOMPARE(Form->PageValues().Grids[2], rows);
    }

    // Ctrl+Insert in a grid inserts an empty row above the current one.
    void ctrlInsertAddsARowAbove()
    {
        TLayerGrid* grid = Form->LayerGrids[0];
        const TGridRows rows = grid->Rows();
        Form->Pages->setCurrentIndex(1);
        grid->setFocus();
        grid->setCurrentCell(1, 2);
        QTest::keyClick(Focus(), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(grid->RowCount(), static_cast<int>(rows.size()) + 1);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->Rows()[1], TGridRow{});
        QCOMPARE(grid->Rows()[2], rows[1]);
        QTest::keyClicks(Focus(), QStringLiteral("Hidroizolacija"));
        QCOMPARE(Form->PageValues().Grids[0][1][0], QStringLiteral("Hidroizolacija"));
        QCOMPARE(Form->PageValues().Grids[0][2], rows[1]);
    }

    // After a save (the dialog took the focus) the field has it again: Space
    // typed next goes into the field, not to a toolbar button.
    void focusReturnsAfterACommand()
    {
        QLineEdit* location = Edit("Location");
        location->setFocus(Qt::MouseFocusReason);
        Form->SaveButton->click();  // the dialog cancelled
        QCOMPARE(Focus(), static_cast<QWidget*>(location));
        QTest::keyClick(Focus(), Qt::Key_Space);
        QCOMPARE(location->text(), QStringLiteral(" "));  // the space went into the field
        QVERIFY(Dialogs->Questions.isEmpty());
    }

    // An export that first calculates turns to the results page, where the
    // control that had the focus is not: the report takes it, and Tab and
    // Space typed next do not start a new project.
    void noCommandRunsAfterAnExport()
    {
        Form->Pages->setCurrentIndex(1);
        Form->RemoveLayerButtons[2]->setFocus(Qt::MouseFocusReason);
        Form->PdfButton->click();  // calculates, then the dialog is cancelled
        QVERIFY(Dialogs->Errors.isEmpty());
        QVERIFY(Form->ResultsValid);
        QVERIFY(Focus() && Form->isAncestorOf(Focus()));
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QTest::keyClick(Focus(), Qt::Key_Space);
        QVERIFY(Dialogs->Questions.isEmpty());
    }

    // With a dark palette (Fusion, dark desktop colours) the toolbar and the
    // drawings panel follow it, and "Crteži:" stands out from its ground.
    // With KV_SCREENSHOT_DIR set, the window is saved there as dark.png.
    void darkPaletteIsFollowed()
    {
        const QPalette light = QApplication::palette();
        const QString style = QApplication::style()->name();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(49, 54, 59));
        dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
        dark.setColor(QPalette::Base, QColor(35, 38, 41));
        dark.setColor(QPalette::AlternateBase, QColor(49, 54, 59));
        dark.setColor(QPalette::Text, QColor(252, 252, 252));
        dark.setColor(QPalette::Button, QColor(49, 54, 59));
        dark.setColor(QPalette::ButtonText, QColor(252, 252, 252));
        dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
        QApplication::setPalette(dark);
        Form = std::make_unique<TMainForm>(*Dialogs);
        QVERIFY(kv::test::ShowActive(*Form));
        QCOMPARE(Form->Toolbar->palette().color(Form->Toolbar->backgroundRole()), dark.color(QPalette::Base));
        QLabel* caption = nullptr;
        for (QLabel* label : Form->ResultsPage->findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("Crteži"))) caption = label;
        QVERIFY(caption);
        const QWidget* ground = caption->parentWidget();
        const QColor text = caption->palette().color(QPalette::WindowText);
        const QColor back = ground->palette().color(ground->backgroundRole());
        QVERIFY(std::abs(text.lightness() - back.lightness()) > 120);
        const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            Form->Pages->setCurrentIndex(5);
            Form->grab().save(QDir(shots).filePath(QStringLiteral("dark.png")));
            Form->CalculateButton->click();
            Form->grab().save(QDir(shots).filePath(QStringLiteral("dark-results.png")));
        }
        Form.reset();
        QApplication::setPalette(light);
        QApplication::setStyle(style);
    }
};

QTEST_MAIN(TKeyboardTest)
#include "test_keyboard.moc"
