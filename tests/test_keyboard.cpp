// What the keyboard does in the shown window: a field reached by keys has
// its text selected (typing replaces the value), a bad number shows at once,
// F9 refuses a layer cell that is no number, Ctrl+Z and Ctrl+Shift+Z undo
// and redo whole edits, and no keystroke after a command runs another one.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <QHash>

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

class TKeyboardTest : public QObject, public test::TWindowFixture {
    Q_OBJECT

    QWidget* Focus() { return QApplication::focusWidget(); }
    int PageOf(const char* key) { return Fields()[static_cast<std::size_t>(FindField(key))].Page; }

private slots:
    void initTestCase() { SetDecimalSeparator(','); }
    void cleanupTestCase() { SetDecimalSeparator('.'); }
    void init()
    {
        QVERIFY(OpenWindow());
        Dialogs->SaveDialogTakesFocus = true;
    }
    void cleanup() { CloseWindow(); }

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
        QCOMPARE(b->palette().color(QPalette::Text), InvalidColours(QApplication::palette()).Text);
        QTest::keyClick(b, Qt::Key_Backspace);
        QCOMPARE(b->palette().color(QPalette::Text), normal);
        // A storey count with a fraction is no count.
        QLineEdit* n = Edit("nFloors");
        n->setFocus();
        n->selectAll();
        QTest::keyClicks(n, QStringLiteral("2,6"));
        QCOMPARE(n->palette().color(QPalette::Text), InvalidColours(QApplication::palette()).Text);
        QTest::keyClick(n, Qt::Key_Backspace);
        QCOMPARE(n->palette().color(QPalette::Text), normal);  // "2," is 2
        // A text field takes any text.
        QTest::keyClicks(Edit("Location"), QStringLiteral("x1O"));
        QVERIFY(Edit("Location")->palette().color(QPalette::Text) != InvalidColours(QApplication::palette()).Text);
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

    // A negative d typed into a layer: F9 refuses it, naming the build-up and
    // the row, and shows the cell, as for a cell that is no number.
    void calculationRefusesANegativeLayer()
    {
        TLayerGrid* grid = Form->LayerGrids[1];
        Form->Pages->setCurrentIndex(1);
        grid->setFocus();
        grid->setCurrentCell(1, 1);
        auto* editor = qobject_cast<QLineEdit*>(Focus());
        QVERIFY(editor && grid->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("-0,05"));
        Form->Pages->setCurrentIndex(0);
        Edit("B")->setFocus();
        QTest::keyClick(Focus(), Qt::Key_F9);
        QCOMPARE(Dialogs->Errors,
                 QStringList{QStringLiteral(
                     "Debljina sloja d ne može biti negativna (slojevi \"Međukatna konstrukcija\", red 2).")});
        QVERIFY(!Form->ResultsValid);
        QVERIFY(Form->Pages->currentWidget()->isAncestorOf(grid));
        QCOMPARE(grid->currentRow(), 1);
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

    // With a light and with a dark palette (Fusion, dark desktop colours)
    // the window follows it: the toolbar takes the palette's ground, every
    // text reads on the ground it is painted on (the field labels, headings
    // and hints, "Crteži:", the stale and notes bands, a bad number in a
    // field and in a grid cell), and an unfocused edit or choice list keeps a
    // frame that stands out from its field. Measured on the painted window.
    // With KV_SCREENSHOT_DIR set, the window is saved there as dark.png and
    // dark-results.png.
    void paletteIsFollowed_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void paletteIsFollowed()
    {
        QFETCH(bool, dark);
        const QPalette light = QApplication::palette();
        const QString style = QApplication::style()->name();
        QApplication::setStyle(QStringLiteral("Fusion"));
        UseWindowStyle();
        if (dark) QApplication::setPalette(DarkPalette());
        Form = std::make_unique<TMainForm>(*Dialogs);
        Form->ResultsPage->EnsureBuilt();  // as the window does after its first paint
        QVERIFY(kv::test::ShowActive(*Form));
        const QPalette palette = QApplication::palette();
        QCOMPARE(Form->Toolbar->palette().color(Form->Toolbar->backgroundRole()), palette.color(QPalette::Base));

        // The menu bar's button for menus that do not fit: a chevron in the
        // palette's button text, on either ground.
        for (const auto icon : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QImage chevron = Form->style()->standardIcon(icon, nullptr, Form->menuBar()).pixmap(16).toImage();
            int inked = 0;
            for (int y = 0; y < chevron.height(); ++y)
                for (int x = 0; x < chevron.width(); ++x) {
                    const QColor pixel = chevron.pixelColor(x, y);
                    if (pixel.alpha() > 200 && pixel.rgb() == palette.color(QPalette::ButtonText).rgb()) ++inked;
                }
            QVERIFY2(inked >= 12, qPrintable(QString::number(inked)));
        }

        // Unfocused frames, the focus in the project name.
        Edit("ProjectName")->setFocus();
        for (const char* key : {"Location", "BuildType"}) {
            QWidget* field = Form->FieldControl(key);
            const QImage image = field->grab().toImage();
            const QColor ground = image.pixelColor(image.width() / 2, 3);
            double frame = 1;
            for (int x = 0; x < 2; ++x)
                frame = std::max(frame, ContrastRatio(image.pixelColor(x, image.height() / 2), ground));
            QVERIFY2(frame >= 1.8, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(key)).arg(frame)));
        }

        // A bad number in a field and in a grid cell, a report that no longer
        // matches the pages, and scope notes.
        Form->CalculateButton->click();
        QVERIFY(Form->ResultsValid);
        Form->ResultsPage->ShowNotes({QStringLiteral("upozorenje: H = 300,00 m > 40 m: napomena o području primjene")});
        Edit("B")->setFocus();
        Edit("B")->selectAll();
        QTest::keyClicks(Edit("B"), QStringLiteral("1O"));
        Edit("ProjectName")->setFocus();
        TPageValues pages = Form->PageValues();
        pages.Grids[0][0][3] = QStringLiteral("1,2x");
        Form->ShowPageValues(pages);

        const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        QStringList poor;
        for (int page = 0; page < Form->Pages->count(); ++page) {
            Form->Pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QImage window = Form->grab().toImage();
            if (!shots.isEmpty() && dark && page == 0) window.save(QDir(shots).filePath(QStringLiteral("dark.png")));
            if (!shots.isEmpty() && dark && Form->Pages->currentWidget() == Form->ResultsPage) window.save(QDir(shots).filePath(QStringLiteral("dark-results.png")));
            QList<std::pair<QString, QWidget*>> texts;
            for (QLabel* label : Form->findChildren<QLabel*>())
                if (label->isVisible() && label->isEnabled() && !label->text().isEmpty()) texts << std::pair{label->text(), label};
            if (page == 0) texts << std::pair{QStringLiteral("B (neispravan broj)"), Form->FieldControl("B")};
            for (const auto& [text, widget] : texts) {
                // Measured where shown whole: a strip at the scroll area's edge
                // may hold no text at all.
                const QRect visible = widget->visibleRegion().boundingRect();
                if (visible.isEmpty() || visible.height() < widget->height()) continue;
                const double ratio = TextContrast(window.copy(QRect(widget->mapTo(Form.get(), visible.topLeft()), visible.size())));
                if (ratio < 4.5) poor << QStringLiteral("%1 (%2)").arg(text.left(40)).arg(ratio, 0, 'f', 1);
            }
            if (page == 1) {
                TLayerGrid* grid = Form->LayerGrids[0];
                const QRect cell = grid->visualRect(grid->model()->index(0, 3));
                const double ratio =
                    TextContrast(window.copy(QRect(grid->viewport()->mapTo(Form.get(), cell.topLeft()), cell.size())));
                if (ratio < 4.5) poor << QStringLiteral("1,2x (%1)").arg(ratio, 0, 'f', 1);
            }
        }
        QVERIFY2(Form->StaleBand->isVisible() && Form->ScopeBand->isVisible(), "the bands are shown");
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QStringLiteral("; "))));

        Form.reset();
        QApplication::setPalette(light);
        QApplication::setStyle(style);
    }

private:
    // The colours of a dark desktop theme.
    static QPalette DarkPalette()
    {
        QPalette dark;
        const QColor window(0x31, 0x36, 0x3b), base(0x23, 0x26, 0x29), text(0xef, 0xf0, 0xf1);
        dark.setColor(QPalette::Window, window);
        dark.setColor(QPalette::WindowText, text);
        dark.setColor(QPalette::Base, base);
        dark.setColor(QPalette::AlternateBase, window);
        dark.setColor(QPalette::Text, text);
        dark.setColor(QPalette::Button, window);
        dark.setColor(QPalette::ButtonText, text);
        dark.setColor(QPalette::ToolTipBase, window);
        dark.setColor(QPalette::ToolTipText, text);
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        dark.setColor(QPalette::HighlightedText, text);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(QPalette::Disabled, role, QColor(0x6e, 0x71, 0x75));
        return dark;
    }

    // The contrast of the text painted in `image` with its ground: the most
    // frequent colour is the ground, the pixel farthest from it the ink
    // (the stems of the letters reach the full colour).
    static double TextContrast(const QImage& image)
    {
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
        QRgb ground = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                ground = it.key();
            }
        double best = 1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = std::max(best, ContrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(ground)));
        return best;
    }
};

QTEST_MAIN(TKeyboardTest)
#include "test_keyboard.moc"
