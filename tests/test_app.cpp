// The main window on the offscreen platform: start-up, field binding, change
// tracking, F9, the layer grids, the Calculate command and the results page.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QMenuBar>
#include <QtTest>

#include <memory>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/style.h"
#include "app/widgets.h"
#include "calc/calculate.h"
#include "calc/blocks.h"
#include "calc/defaults.h"
#include "calc/scope.h"
#include "project/binding.h"
#include "project/fields.h"
#include "window_testing.h"

using namespace kv;

namespace {

// Counts the F9 presses that reach one widget.
struct TKeyCounter : QObject {
    int F9 = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) ++F9;
        return false;
    }
};

QString S(const std::string& text) { return QString::fromStdString(text); }

TInput Typical(int type)
{
    TInput in;
    in.ProjectName = "Novi projekt";
    ApplyBuildingDefaults(in, type);
    return in;
}

const QString kStart = QStringLiteral("Unesite podatke i pritisnite Proračunaj (F9).");
const QString kChanged = QStringLiteral("Podaci su promijenjeni - ponovite proračun (F9).");

}  // namespace

class TAppTest : public QObject, public test::TWindowFixture {
    Q_OBJECT

    void Calculate()
    {
        Form->CalculateButton->click();
        QVERIFY2(Dialogs->Errors.isEmpty(), qPrintable(Dialogs->Errors.join(QStringLiteral("; "))));
        QVERIFY(Form->ResultsValid);
    }

private slots:
    void initTestCase() { SetDecimalSeparator(','); }
    void cleanupTestCase() { SetDecimalSeparator('.'); }

    void init()
    {
        QVERIFY(OpenWindow());
        Dialogs->Answer3WhenEmpty = TAnswer::No;  // unsaved changes given up
    }

    void cleanup() { CloseWindow(); }

    void startUpState()
    {
        QCOMPARE(Form->windowTitle(), QStringLiteral("Korvanta Analyzer 1.0 - analiza opterećenja građevina"));
        QCOMPARE(Form->StatusText(), kStart);
        QVERIFY(!Form->ResultsValid);
        QVERIFY(!Form->Loading);
        QVERIFY(Form->ProjectPath.isEmpty());
        QCOMPARE(Form->Pages->currentIndex(), 0);
        const QStringList tabs{QStringLiteral("Opći podaci"), QStringLiteral("Stalno (G)"),
                               QStringLiteral("Uporabno (Q)"), QStringLiteral("Snijeg (S)"),
                               QStringLiteral("Vjetar (W)"), QStringLiteral("Temperatura (T)"),
                               QStringLiteral("Potres (AE)"), QStringLiteral("Tlak tla - podrum"),
                               QStringLiteral("Rezultati")};
        QCOMPARE(Form->Pages->count(), tabs.size());
        for (int i = 0; i < tabs.size(); ++i) QCOMPARE(Form->Pages->tabText(i).remove(QLatin1Char('&')), tabs[i]);

        // 66 registered fields: 15 text + 34 number edits, 13 lists, 4 check boxes.
        QCOMPARE(Form->FieldKeys.size(), std::size_t{66});
        QCOMPARE(Form->FieldLabels.size(), 66);
        int edits = 0, lists = 0, boxes = 0;
        for (const auto& [key, control] : Form->FieldKeys) {
            edits += qobject_cast<QLineEdit*>(control) != nullptr;
            lists += qobject_cast<QComboBox*>(control) != nullptr;
            boxes += qobject_cast<QCheckBox*>(control) != nullptr;
        }
        QCOMPARE(edits, 49);
        QCOMPARE(lists, 13);
        QCOMPARE(boxes, 4);
        QCOMPARE(Form->FieldKeys[17].first, QStringLiteral("B"));
        QCOMPARE(Form->FieldLabels[17], QStringLiteral("Širina / raspon B"));
        QCOMPARE(Form->FieldControl("b"), Form->FieldControl("B"));
        try {
            Form->FieldControl("Bx");
            QFAIL("unknown key accepted");
        } catch (const TKvError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Interna greška: nepoznato polje Bx"));
        }

        // The pages show the family-house defaults.
        const TInput house = Typical(0);
        QCOMPARE(Form->GetText("ProjectName"), QStringLiteral("Novi projekt"));
        QCOMPARE(Form->GetChoice("BuildType"), 0);
        QCOMPARE(Edit("B")->text(), FormatNumber(house.B));
        QCOMPARE(Edit("nFloors")->text(), FormatNumber(house.nFloors));
        QCOMPARE(Form->GetSwitch("HasBasement"), house.HasBasement);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(Form->LayerTotals[static_cast<std::size_t>(k)]->text(),
                     S("g = " + FormatNum(3, LayerSetTotal(house.Layers[static_cast<std::size_t>(k)])) + " kN/m2"));

        // Lists show option texts in plain text.
        auto* importance = qobject_cast<QComboBox*>(Form->FieldControl("ImpClass"));
        QVERIFY(importance->itemText(0).contains(QStringLiteral("gama")));
        QVERIFY(!importance->itemText(0).contains(QLatin1Char('{')));

        QVERIFY(Form->ReportView->toPlainText().isEmpty());
        QVERIFY(Form->DrawingView->Image().isNull());
        QCOMPARE(Form->DrawingList->count(), 7);
        QCOMPARE(Form->DrawingList->currentRow(), 0);
        QCOMPARE(Form->DrawingList->item(0)->text(), QStringLiteral("Shema građevine"));
        QCOMPARE(Form->Logo.size(), QSize(480, 126));
        QVERIFY(!Form->ReportLogo().isNull());
    }

    // A window is made with its first page only; another page gets its
    // controls when it is asked for or turned to, showing the project's
    // values then, and the rest once the window is painted.
    void pagesAreBuiltWhenNeeded()
    {
        CloseWindow();
        test::TScriptedDialogs dialogs;
        TMainForm form(dialogs);
        const auto page = [](const char* key) { return Fields()[static_cast<std::size_t>(FindField(key))].Page; };
        QVERIFY(form.Pages->PageBuilt(0));
        QVERIFY(!form.Pages->PageBuilt(page("vb0")) && !form.Pages->PageBuilt(page("Tmax")));
        QVERIFY(!form.FieldKeys[static_cast<std::size_t>(FindField("vb0"))].second);
        QVERIFY(!form.LayerGrids[0]);
        QVERIFY(!form.ResultsPage->IsBuilt() && !form.ReportView);

        // A value the session took while the page was not built.
        TPageValues values = form.PageValues();
        values.Fields[static_cast<std::size_t>(FindField("vb0"))].Text = QStringLiteral("33,5");
        values.Grids[0] = {{QStringLiteral("Crijep"), QStringLiteral("0,03"), QStringLiteral("20"), QString()}};
        form.ShowPageValues(values);
        QCOMPARE(qobject_cast<QLineEdit*>(form.FieldControl("VB0"))->text(), QStringLiteral("33,5"));
        QVERIFY(form.Pages->PageBuilt(page("vb0")));

        // Turned to: the layer grids hold the rows, the totals their sum;
        // building a page is no step of the project's history.
        const int steps = form.Session->History()->count();
        for (int p = 0; p < kPageCount && !form.LayerGrids[0]; ++p) form.Pages->setCurrentIndex(p);
        QVERIFY(form.LayerGrids[0]);
        QCOMPARE(form.LayerGrids[0]->Cell(0, 0), QStringLiteral("Crijep"));
        QVERIFY(form.LayerTotals[0]->text().contains(QStringLiteral("0,600")));
        QCOMPARE(form.Session->History()->count(), steps);

        // After the first paint the rest are built in the background, one
        // per turn of the event loop, the results page last.
        form.Pages->setCurrentIndex(0);
        QVERIFY(test::ShowActive(form));
        QTRY_VERIFY(form.ResultsPage->IsBuilt());
        for (int p = 0; p < kPageCount; ++p) QVERIFY(form.Pages->PageBuilt(p));

        // The results page turned to before that shows its controls at once.
        TMainForm early(dialogs);
        QVERIFY(test::ShowActive(early));
        early.Pages->setCurrentWidget(early.ResultsPage);
        QVERIFY(early.ResultsPage->IsBuilt() && early.ReportView->isVisible() && early.DrawingList->isVisible());
    }

    // On a dark palette the logo loses its white ground: over white every
    // pixel shows as before, over a dark window an anti-aliased edge is no
    // light fringe.
    void logoLosesItsWhiteGround()
    {
        const QList<QColor> colours{Qt::white, QColor(20, 40, 90), QColor(200, 205, 220)};
        QImage picture(static_cast<int>(colours.size()), 1, QImage::Format_RGB888);
        for (int x = 0; x < colours.size(); ++x) picture.setPixelColor(x, 0, colours[x]);
        const QImage logo = WithoutWhiteGround(picture);
        QCOMPARE(logo.pixelColor(0, 0).alpha(), 0);
        for (const QColor ground : {QColor(Qt::white), QColor(Qt::black)}) {
            QImage shown(picture.size(), QImage::Format_RGB32);
            shown.fill(ground);
            QPainter(&shown).drawImage(0, 0, logo);
            for (int x = 0; x < colours.size(); ++x) {
                const QColor seen = shown.pixelColor(x, 0);
                const QColor expected = ground == Qt::white ? colours[x] : (x == 0 ? ground : seen);
                QVERIFY2(std::abs(seen.red() - expected.red()) <= 2 && std::abs(seen.blue() - expected.blue()) <= 2,
                         qPrintable(seen.name()));
            }
            if (ground == Qt::black) QVERIFY(shown.pixelColor(2, 0).lightness() < 40);
        }
    }

    // "Opći podaci" stands in two columns whose headings share one top line:
    // the project's identification, then the building.
    void firstPageHasTwoColumns()
    {
        QLabel* left = nullptr;
        QLabel* right = nullptr;
        for (QLabel* label : Form->Pages->widget(0)->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Projekt")) left = label;
            if (label->text() == QStringLiteral("Geometrija građevine")) right = label;
        }
        QVERIFY(left && right);
        const QPoint l = left->mapTo(Form.get(), QPoint(0, 0));
        const QPoint r = right->mapTo(Form.get(), QPoint(0, 0));
        QCOMPARE(r.y(), l.y());
        QVERIFY(r.x() > Form->FieldControl("ProjectName")->mapTo(Form.get(), QPoint(0, 0)).x() +
                            Form->FieldControl("ProjectName")->width());
    }

    // The keyboard starts in the first field; every menu and page has an
    // Alt letter of its own (the toolbar's commands are in the menus, its
    // buttons take no focus); each field's tooltip comes from the field
    // table with its unit and cited clause.
    void keyboardStartAndHelp()
    {
        QCOMPARE(QApplication::focusWidget(), Form->FieldControl("ProjectName"));
        QStringList letters;
        for (QAction* menu : Form->menuBar()->actions()) letters << menu->text();
        for (int i = 0; i < Form->Pages->count(); ++i) letters << Form->Pages->tabText(i);
        QCOMPARE(letters.size(), 14);
        for (QAbstractButton* b : Form->Toolbar->findChildren<QAbstractButton*>()) {
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QVERIFY(!b->text().contains(QLatin1Char('&')));
        }
        for (QString& caption : letters) {
            QCOMPARE(caption.count(QLatin1Char('&')), 1);
            caption = caption.mid(caption.indexOf(QLatin1Char('&')) + 1, 1).toUpper();
        }
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());

        for (const TFieldDef& f : Fields())
            QCOMPARE(Form->FieldControl(f.Key)->toolTip(), QString::fromStdString(FieldToolTip(f)));
        QCOMPARE(Form->FieldControl("qkRoof")->toolTip(),
                 QStringLiteral("Uporabno krova qk (kat. H) [kN/m2]\nHRN EN 1991-1-1, tablica 6.10"));
        QCOMPARE(Form->FieldControl("Terrain")->toolTip(), QStringLiteral("Kategorija terena"));
    }

    // Tab from the page's tab goes through the page's fields in table order
    // and nothing else (no container takes a stop); on the grid page it
    // reaches the first grid.
    void tabOrderThroughEveryPage_data()
    {
        QTest::addColumn<int>("page");
        for (int p = 0; p < kPageCount; ++p) QTest::newRow(Pages()[static_cast<std::size_t>(p)].Caption.data()) << p;
    }
    void tabOrderThroughEveryPage()
    {
        QFETCH(int, page);
        Form->Pages->setCurrentIndex(page);
        QWidget* content = Form->Pages->widget(page);
        QList<QWidget*> expected;
        for (const TFieldDef& f : Fields())
            if (f.Page == page) expected << Form->FieldControl(f.Key);
        Form->Pages->tabBar()->setFocus();
        QList<QWidget*> stops;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !content->isAncestorOf(focus)) break;
            stops << focus;
            if (expected.isEmpty()) break;  // the grid page: up to the first grid
        }
        if (page == 0) {
            // The revision record after the basement: its grid, then "+ revizija" and "- revizija".
            const qsizetype grid = stops.indexOf(Form->Pages->RevisionGrid);
            QCOMPARE(grid, expected.indexOf(Form->FieldControl("Hb")) + 1);
            QCOMPARE(qobject_cast<QPushButton*>(stops.value(grid + 1))->text(), QStringLiteral("+ revizija"));
            QCOMPARE(qobject_cast<QPushButton*>(stops.value(grid + 2))->text(), QStringLiteral("- revizija"));
            stops.remove(grid, 3);
        }
        if (expected.isEmpty()) {
            QCOMPARE(stops.size(), 1);
            QVERIFY(stops[0] == Form->LayerGrids[0] || Form->LayerGrids[0]->isAncestorOf(stops[0]));
        } else {
            QCOMPARE(stops, expected);
        }
    }

    // The edits and lists of every page start at one x (from the left of
    // their column) and all lists have one width.
    void fieldsLineUpOnEveryPage_data()
    {
        QTest::addColumn<int>("page");
        for (int p = 0; p < kPageCount; ++p) QTest::newRow(Pages()[static_cast<std::size_t>(p)].Caption.data()) << p;
    }
    void fieldsLineUpOnEveryPage()
    {
        QFETCH(int, page);
        auto x = [](QWidget* control) { return control->pos().x(); };  // within its column
        Form->Pages->setCurrentIndex(0);
        QCoreApplication::processEvents();
        const int left = x(Form->FieldControl("B"));
        const int width = Form->FieldControl("BuildType")->width();
        Form->Pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (const TFieldDef& f : Fields()) {
            if (f.Page != page || f.Kind == fkSwitch) continue;
            QWidget* control = Form->FieldControl(f.Key);
            QVERIFY2(x(control) == left, qPrintable(QString::number(x(control)) + QStringLiteral(" ") + QString::number(left)));
            if (f.Kind == fkChoice) QVERIFY2(control->width() == width, f.Key.data());
        }
    }

    // The window fits the available area of a small screen whole, frame
    // included, with every toolbar button shown; on a large
    // screen it takes its designed size, centred.
    void windowFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::newRow("1366x768 at scale 2") << QRect(0, 0, 683, 384);
        QTest::newRow("1024x700") << QRect(0, 0, 1024, 700);
        QTest::newRow("1366x768, panel left") << QRect(48, 0, 1318, 740);
        QTest::newRow("2560x1600") << QRect(0, 0, 2560, 1600);
    }
    void windowFitsTheScreen()
    {
        QFETCH(QRect, available);
        Form->FitToScreen(available);
        QCoreApplication::processEvents();
        QVERIFY2(available.contains(Form->frameGeometry()), qPrintable(QStringLiteral("%1x%2+%3+%4")
                     .arg(Form->width()).arg(Form->height()).arg(Form->x()).arg(Form->y())));
        QVERIFY(Form->minimumSizeHint().width() <= available.width());
        if (available.width() > 2000) QCOMPARE(Form->frameGeometry().center(), available.center());
        for (QPushButton* b : Form->Toolbar->findChildren<QPushButton*>()) {
            QVERIFY2(Form->Toolbar->rect().contains(b->geometry()), qPrintable(b->text()));
            QVERIFY(b->width() >= b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))));
        }
        QVERIFY(Form->StatusBar->isVisible());
    }

    void logoFallback()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.bmp"));
        QImage picture(20, 10, QImage::Format_RGB888);
        picture.fill(Qt::red);
        QVERIFY(picture.save(file));
        QCOMPARE(LoadLogo(QStringLiteral(":/app/LOGO"), file).size(), QSize(480, 126));
        QCOMPARE(LoadLogo(QStringLiteral(":/NOLOGO"), file).size(), QSize(20, 10));
        QVERIFY(LoadLogo(QStringLiteral(":/NOLOGO"), dir.filePath(QStringLiteral("none.bmp"))).isNull());
    }

    // The raw pixels the window starts with are the logo and the icon the
    // pictures show; a resource of another size gives no picture.
    void rawPicturesAreThePngs()
    {
        const QImage logo = RawRgbImage(QStringLiteral(":/app/LOGO_RGB"), QSize(480, 126));
        QCOMPARE(logo, LoadLogo(QStringLiteral(":/app/LOGO"), QString()));
        const QImage icon = RawRgbImage(QStringLiteral(":/app/ICON_RGB"), QSize(64, 64));
        QVERIFY(!icon.isNull());
        const QImage big = QImage(QStringLiteral(":/app/ICON")).convertToFormat(QImage::Format_RGB888);
        QCOMPARE(icon.pixelColor(32, 32).name(), big.pixelColor(128, 128).name());
        QVERIFY(RawRgbImage(QStringLiteral(":/app/LOGO_RGB"), QSize(480, 125)).isNull());
        QVERIFY(RawRgbImage(QStringLiteral(":/NOLOGO"), QSize(1, 1)).isNull());
        QCOMPARE(Form->windowIcon().availableSizes(), QList<QSize>{QSize(64, 64)});
    }

    // "Novi" on an unchanged project loses nothing: it asks nothing.
    void newProjectOnUnchangedAsksNothing()
    {
        Form->NewButton->click();
        QVERIFY(Dialogs->NoByDefault.isEmpty());
        QVERIFY(Dialogs->Questions.isEmpty());
    }

    // The real question box: "Da" and "Ne", a Windows line break shown as one,
    // "Da" or "Ne" as the default button (Enter).
    void realQuestionBox()
    {
        TQtDialogs real;
        for (const bool yes : {true, false}) {
            QStringList captions;
            QString shown, defaults;
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                shown = box->text();
                defaults = box->defaultButton() ? QString(box->defaultButton()->text()).remove(QLatin1Char('&')) : QString();
                QAbstractButton* answer = nullptr;
                for (QAbstractButton* b : box->buttons()) {
                    captions << QString(b->text()).remove(QLatin1Char('&'));
                    if (captions.last() == (yes ? QStringLiteral("Da") : QStringLiteral("Ne"))) answer = b;
                }
                if (answer) answer->click();
            });
            QCOMPARE(real.AskYesNo(Form.get(), QStringLiteral("prvi\r\ndrugi")), yes);
            captions.sort();
            QCOMPARE(captions, (QStringList{QStringLiteral("Da"), QStringLiteral("Ne")}));
            QCOMPARE(shown, QStringLiteral("prvi\ndrugi"));
            QCOMPARE(defaults, QStringLiteral("Da"));
        }
        QString defaults;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            defaults = box->defaultButton() ? QString(box->defaultButton()->text()).remove(QLatin1Char('&')) : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(!real.AskYesNoDefaultNo(Form.get(), QStringLiteral("zamijeniti?")));
        QCOMPARE(defaults, QStringLiteral("Ne"));

        // The buttons answer to their letters (Alt+letter too), as
        // Croatian desktop programs do: N is No even where Enter is Yes.
        const struct {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
            TAnswer Expected;
        } letters[] = {{Qt::Key_N, Qt::NoModifier, TAnswer::No},
                       {Qt::Key_D, Qt::NoModifier, TAnswer::Yes},
                       {Qt::Key_O, Qt::NoModifier, TAnswer::Cancel}};
        for (const auto& letter : letters) {
            QTimer::singleShot(0, this, [&] {
                if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, letter.Key, letter.Modifiers);
            });
            QCOMPARE(real.AskYesNoCancel(Form.get(), QStringLiteral("spremiti?")), letter.Expected);
        }
        QTimer::singleShot(0, this, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_N);
        });
        QVERIFY(!real.AskYesNo(Form.get(), QStringLiteral("novi?")));
    }

    // A wheel notch over a list that has no focus changes nothing (the page
    // scrolls instead); with the focus, the list changes.
    void wheelChangesOnlyAFocusedList()
    {
        auto wheel = [](QComboBox* list) {
            const QPointF at(list->width() / 2.0, list->height() / 2.0);
            QWheelEvent notch(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &notch);
        };
        Form->SetChoice("Terrain", 1);
        // Over "Vrsta građevine" it raised the question that replaces every value.
        for (const char* key : {"BuildType", "Terrain"}) {
            auto* list = qobject_cast<QComboBox*>(Form->FieldControl(key));
            Form->Pages->setCurrentIndex(Fields()[static_cast<std::size_t>(FindField(key))].Page);
            Edit("ProjectName")->setFocus();
            const int before = list->currentIndex();
            wheel(list);
            QCOMPARE(list->currentIndex(), before);
        }
        QVERIFY(Dialogs->Questions.isEmpty());
        auto* terrain = qobject_cast<QComboBox*>(Form->FieldControl("Terrain"));
        terrain->setFocus();
        wheel(terrain);
        QCOMPARE(terrain->currentIndex(), 2);
    }

    void calculateShowsResults()
    {
        Form->Pages->setCurrentIndex(3);
        Calculate();
        const TResults& r = Form->Results;
        QCOMPARE(Form->StatusText(),
                 QStringLiteral("Proračun završen.  qp = %1 kN/m2,  s = %2 kN/m2,  Fb = %3 kN,  T1 = %4 s")
                     .arg(S(FormatNum(3, r.qp)), S(FormatNum(3, r.s)), S(FormatNum(1, r.Fb)), S(FormatNum(3, r.T1))));
        QCOMPARE(Form->Pages->currentWidget(), Form->ResultsPage);
        const QStringList lines = Form->ReportView->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("ANALIZA OPTEREĆENJA - Novi projekt"));
        QCOMPARE(lines.value(1), QString(70, QLatin1Char('=')));
        QCOMPARE(Form->ReportView->textCursor().position(), 0);
        QCOMPARE(Form->DrawingView->Image().size(), QSize(1100, 720));
        QVERIFY(Dialogs->Questions.isEmpty());
    }

    // A building past a limit of the simplified rules: its notes in the amber
    // band above the report, typeset, and their count in the status text; the
    // band goes with the next calculation inside every limit and with New.
    void scopeNotesBand()
    {
        Calculate();
        QVERIFY(Form->ScopeBand->isHidden());
        const QString inside = Form->StatusText();
        QVERIFY(!inside.contains(QStringLiteral("Napomene")));

        const QString floors = Edit("nFloors")->text(), storey = Edit("hs")->text();
        Edit("nFloors")->setText(QStringLiteral("40"));
        Edit("hs")->setText(QStringLiteral("7,5"));
        Edit("Altitude")->setText(QStringLiteral("1600"));
        Calculate();
        const std::vector<TScopeNote> notes = ScopeNotes(Form->Input, Form->Results);
        QCOMPARE(notes.size(), std::size_t{8});
        QVERIFY(Form->ScopeBand->isVisible());
        const QStringList shown = Form->ScopeText->text().split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), 8);
        for (std::size_t i = 0; i < notes.size(); ++i)
            QCOMPARE(shown[static_cast<int>(i)], QStringLiteral("\u2022 ") + S(TypesetText(notes[i].Text)));
        QVERIFY(shown.contains(QStringLiteral("\u2022 A = 1600 m n.m. > 1500 m n.m.: pravila za opterećenje snijegom "
                                              "ne obuhvaćaju lokacije iznad 1500 m n.m. (HRN EN 1991-1-3, 1.1); "
                                              "vrijednost sk potrebno je provjeriti prema nacionalnom dodatku.")));
        QVERIFY(Form->StatusText().startsWith(QStringLiteral("Proračun završen.")));
        QVERIFY(Form->StatusText().endsWith(QStringLiteral(" s Napomene: 8.")));
        QVERIFY(Form->ScopeBand->mapTo(Form.get(), QPoint(0, Form->ScopeBand->height())).y() <=
                Form->ReportView->mapTo(Form.get(), QPoint(0, 0)).y());
        QVERIFY(Form->ReportView->toPlainText().contains(QStringLiteral("10. NAPOMENE O PODRUČJU PRIMJENE")));

        Edit("Altitude")->setText(QStringLiteral("50"));
        Calculate();
        QCOMPARE(Form->ScopeText->text().count(QChar(0x2022)), 7);
        Edit("nFloors")->setText(floors);
        Edit("hs")->setText(storey);
        Calculate();
        QVERIFY(Form->ScopeBand->isHidden());
        QCOMPARE(Form->StatusText(), inside);

        Edit("nFloors")->setText(QStringLiteral("40"));
        Calculate();
        QVERIFY(!Form->ScopeBand->isHidden());
        Form->NewCommand();
        QVERIFY(Form->ScopeBand->isHidden());
    }

    // Every kind of user change clears the results once and says so.
    void userChangesMarkResultsStale_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("edit keystroke") << 0;
        QTest::newRow("list selection") << 1;
        QTest::newRow("check box click") << 2;
        QTest::newRow("grid cell keystroke") << 3;
        QTest::newRow("- sloj") << 4;
    }
    void userChangesMarkResultsStale()
    {
        QFETCH(int, kind);
        // The band over the report says so; before the first calculation
        // there is no report and no band.
        QTest::keyClick(Edit("B"), Qt::Key_1);
        QVERIFY(!Form->StaleBand->isVisibleTo(Form->ResultsPage));
        Edit("B")->setText(FormatNumber(Typical(0).B));
        Calculate();
        QVERIFY(!Form->StaleBand->isVisibleTo(Form->ResultsPage));
        const QString report = Form->ReportView->toPlainText();
        const qint64 picture = Form->DrawingView->Image().cacheKey();
        auto change = [&] {
            switch (kind) {
            case 0: QTest::keyClick(Edit("L"), Qt::Key_5); break;
            case 1: {
                auto* terrain = qobject_cast<QComboBox*>(Form->FieldControl("Terrain"));
                terrain->setCurrentIndex((terrain->currentIndex() + 1) % terrain->count());
                break;
            }
            case 2:
                Form->Pages->setCurrentIndex(3);
                QTest::mouseClick(qobject_cast<QCheckBox*>(Form->FieldControl("SnowEdge")), Qt::LeftButton, {},
                                  QPoint(4, 4));
                break;
            case 3: QTest::keyClick(CellEditor(0, 0, 0), Qt::Key_X); break;
            case 4:
                Form->LayerGrids[2]->setCurrentCell(0, 0);
                Form->RemoveLayerButtons[2]->click();
                break;
            }
        };
        change();
        QVERIFY(!Form->ResultsValid);
        // "- sloj" names the layer it removed instead (Ctrl+Z brings it back).
        if (kind == 4)
            QVERIFY(Form->StatusText().startsWith(QStringLiteral("Uklonjen sloj \"Unutarnja žbuka\"")));
        else
            QCOMPARE(Form->StatusText(), kChanged);
        QVERIFY(Form->StaleBand->isVisibleTo(Form->ResultsPage));
        // The report and the drawing stay; a further change leaves the status alone.
        QCOMPARE(Form->ReportView->toPlainText(), report);
        QCOMPARE(Form->DrawingView->Image().cacheKey(), picture);
        Form->SetStatusText(QStringLiteral("keep"));
        if (kind != 4) change();
        QCOMPARE(Form->StatusText(), QStringLiteral("keep"));
        Calculate();
        QVERIFY(Form->StatusText().startsWith(QStringLiteral("Proračun završen.")));
        QVERIFY(!Form->StaleBand->isVisibleTo(Form->ResultsPage));
    }

    void f9FromAnywhere_data()
    {
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<int>("modifiers");
        for (const bool grid : {false, true}) {
            const char* where = grid ? "grid cell" : "edit";
            QTest::addRow("%s F9", where) << grid << int(Qt::NoModifier);
            QTest::addRow("%s Shift+F9", where) << grid << int(Qt::ShiftModifier);
            QTest::addRow("%s Ctrl+F9", where) << grid << int(Qt::ControlModifier);
        }
    }
    void f9FromAnywhere()
    {
        QFETCH(bool, inGrid);
        QFETCH(int, modifiers);
        QLineEdit* target = nullptr;
        if (inGrid) {
            target = CellEditor(1, 0, 1);
        } else {
            Form->Pages->setCurrentIndex(0);
            target = Edit("B");
            target->setFocus();
        }
        QVERIFY(target);
        const QString before = target->text();
        TKeyCounter counter;
        target->installEventFilter(&counter);
        QTest::keyClick(target, Qt::Key_F9, Qt::KeyboardModifiers(modifiers));
        target->removeEventFilter(&counter);
        QVERIFY(Form->ResultsValid);
        QCOMPARE(counter.F9, 0);
        QCOMPARE(target->text(), before);
        QVERIFY(Form->StatusText().startsWith(QStringLiteral("Proračun završen.")));
    }

    void badNumberNamesLabelAndFocusesField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("empty") << QString();
        QTest::newRow("inner blank") << QStringLiteral("12 ,5");
        QTest::newRow("too large") << QStringLiteral("1e400");
    }
    void badNumberNamesLabelAndFocusesField()
    {
        QFETCH(QString, text);
        Edit("B")->setText(text);
        Edit("qkFloor")->setText(QStringLiteral("x"));  // later in page order: not the one reported
        Form->Pages->setCurrentIndex(5);
        Form->SetStatusText(QStringLiteral("before"));
        Form->CalculateButton->click();
        QCOMPARE(Dialogs->Errors, QStringList{QStringLiteral("Neispravan broj u polju: Širina / raspon B")});
        QCOMPARE(Form->Pages->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), Form->FieldControl("B"));
        QVERIFY(!Form->ResultsValid);
        QCOMPARE(Form->StatusText(), QStringLiteral("before"));
        QVERIFY(Form->ReportView->toPlainText().isEmpty());
    }

    void validationErrorLeavesStatusAndView()
    {
        Calculate();
        const QString report = Form->ReportView->toPlainText();
        Edit("B")->setText(QStringLiteral("0"));
        Form->Pages->setCurrentIndex(4);
        Form->CalculateButton->click();
        QCOMPARE(Dialogs->Errors,
                 QStringList{QStringLiteral("Neispravna geometrija građevine (B, L, h etaže, broj etaža 1-40).")});
        QVERIFY(!Form->ResultsValid);
        QCOMPARE(Form->StatusText(), kChanged);
        QCOMPARE(Form->Pages->currentIndex(), 0);  // the page of B, B focused
        QCOMPARE(QApplication::focusWidget(), Form->FieldControl("B"));
        QCOMPARE(Form->ReportView->toPlainText(), report);
        QVERIFY(Form->StaleBand->isVisibleTo(Form->ResultsPage));
        // A click in the drawing list does not redraw stale results.
        const qint64 picture = Form->DrawingView->Image().cacheKey();
        Form->DrawingList->setCurrentRow(4);
        QCOMPARE(Form->DrawingView->Image().cacheKey(), picture);
        Dialogs->Errors.clear();
        Edit("B")->setText(QStringLiteral("10"));
        Calculate();
        QVERIFY(Form->StatusText().startsWith(QStringLiteral("Proračun završen.")));
    }

    // A failed check shows the page of the first field it names and focuses
    // that field, whatever page was shown (the messages of every check are
    // the session's test).
    void validationErrorFocusesItsField_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("B") << "B" << "0"
                           << QStringLiteral("Neispravna geometrija građevine (B, L, h etaže, broj etaža 1-40).");
        QTest::newRow("q") << "qBeh" << "0,9" << QStringLiteral("Faktor ponašanja q mora biti >= 1,0.");
        QTest::newRow("fi") << "phi" << "55"
                            << QStringLiteral("Neispravni podaci za podrumski zid (Hb > 0,5 m, 10° <= fi <= 50°).");
    }
    void validationErrorFocusesItsField()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Form->SetSwitch("HasBasement", true);
        Form->SetChoice("RoofType", 1);  // pitched: the angle counts
        Edit(qPrintable(key))->setText(value);
        Form->Pages->setCurrentWidget(Form->ResultsPage);
        Form->CalculateButton->click();
        QCOMPARE(Dialogs->Errors, QStringList{message});
        QWidget* field = Form->FieldControl(key.toStdString());
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(Form->Pages->currentWidget()->isAncestorOf(field));
    }

    void buildingTypeQuestion()
    {
        Edit("ProjectName")->setText(QStringLiteral("Kuća Horvat"));
        Edit("Location")->setText(QStringLiteral("Zagreb"));
        Edit("B")->setText(QStringLiteral("99"));

        Dialogs->Answers = {false};
        Form->SetChoice("BuildType", 2);
        QCOMPARE(Dialogs->Questions,
                 QStringList{QStringLiteral("Učitati tipične zadane vrijednosti za \"Hala (okvirna konstrukcija)\"?\r\n"
                                            "(Postojeći unos slojeva i dimenzija bit će zamijenjen.)")});
        QCOMPARE(Edit("B")->text(), QStringLiteral("99"));
        QCOMPARE(Form->GetChoice("BuildType"), 2);
        QCOMPARE(Dialogs->NoByDefault, Dialogs->Questions);  // Enter keeps the values

        Dialogs->Answers = {true};
        Form->SetChoice("BuildType", 1);
        QCOMPARE(Dialogs->Questions.size(), 2);
        const TInput building = Typical(1);
        QCOMPARE(Edit("B")->text(), FormatNumber(building.B));
        QCOMPARE(Edit("nFloors")->text(), FormatNumber(building.nFloors));
        QCOMPARE(Form->GetChoice("BuildType"), 1);
        QCOMPARE(Edit("Location")->text(), QStringLiteral("Zagreb"));
        QCOMPARE(Form->LayerGrids[0]->Rows(), ShowLayerSet(building.Layers[0]));

        // Filling the pages by program asks nothing and keeps a typed qk.
        TInput hall = Typical(2);
        hall.FloorCat = fcC;
        hall.qkFloor = 9;
        hall.RoofType = 7;  // not an option: no selection (kept for F9 to refuse), the list reads as 0
        Form->WriteInput(hall);
        QCOMPARE(Dialogs->Questions.size(), 2);
        QCOMPARE(Edit("qkFloor")->text(), QStringLiteral("9"));
        QCOMPARE(qobject_cast<QComboBox*>(Form->FieldControl("RoofType"))->currentIndex(), -1);
        QCOMPARE(Form->GetChoice("RoofType"), 0);
    }

    void floorCategorySetsImposedLoad()
    {
        Edit("qkFloor")->setText(QStringLiteral("9"));
        Form->SetChoice("FloorCat", 4);
        QCOMPARE(Edit("qkFloor")->text(), QStringLiteral("7,5"));
        Form->SetChoice("FloorCat", 1);
        QCOMPARE(Edit("qkFloor")->text(), QStringLiteral("3"));
        QVERIFY(Dialogs->Questions.isEmpty());
    }

    void gridWeightAndTotalsLive()
    {
        TLayerGrid* grid = Form->LayerGrids[1];
        ShowRows(grid, {});
        QTest::keyClicks(CellEditor(1, 0, 1), QStringLiteral("0,2"));
        QCOMPARE(grid->Cell(0, 3), QString());
        QTest::keyClicks(CellEditor(1, 0, 2), QStringLiteral("25"));
        QCOMPARE(grid->Cell(0, 3), QStringLiteral("5,000"));
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 5,000 kN/m2"));

        // d back to 0: g keeps its text and the layer weighs that g.
        QLineEdit* d = CellEditor(1, 0, 1);
        d->selectAll();
        QTest::keyClick(d, Qt::Key_0);
        QCOMPARE(grid->Cell(0, 1), QStringLiteral("0"));
        QCOMPARE(grid->Cell(0, 3), QStringLiteral("5,000"));
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 5,000 kN/m2"));

        // Tab goes on to the next cell.
        QTest::keyClick(CellEditor(1, 0, 1), Qt::Key_Tab);
        QCOMPARE(grid->currentColumn(), 2);

        // A row with gamma alone counts for nothing.
        ShowRows(grid, {{QString(), QString(), QStringLiteral("25"), QString()}});
        QCOMPARE(Form->LayerTotals[1]->text(), QStringLiteral("g = 0,000 kN/m2"));
    }

    void gridAddAndRemoveRows()
    {
        TLayerGrid* grid = Form->LayerGrids[0];
        auto rows = [](std::initializer_list<const char*> names) {
            TGridRows out;
            int g = 1;
            for (const char* n : names) out.push_back({QString::fromUtf8(n), {}, {}, QString::number(g++)});
            return out;
        };

        // "+ sloj" adds an empty current row and leaves the results valid.
        Calculate();
        const int before = grid->RowCount();
        Form->AddLayerButtons[0]->click();
        QCOMPARE(grid->RowCount(), before + 1);
        QCOMPARE(grid->currentRow(), before);
        QCOMPARE(grid->currentColumn(), 0);
        QVERIFY(Form->ResultsValid);

        // "- sloj" on the only row empties it.
        ShowRows(grid, rows({"a"}));
        grid->setCurrentCell(0, 2);
        Form->RemoveLayerButtons[0]->click();
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(grid->Rows().front(), (TGridRow{}));
        QCOMPARE(Form->LayerTotals[0]->text(), QStringLiteral("g = 0,000 kN/m2"));

        // ... and on the third of five removes that row.
        ShowRows(grid, rows({"a", "b", "c", "d", "e"}));
        grid->setCurrentCell(2, 0);
        Form->RemoveLayerButtons[0]->click();
        QCOMPARE(grid->RowCount(), 4);
        QStringList names;
        for (const TGridRow& row : grid->Rows()) names << row[0];
        QCOMPARE(names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("e")}));
        QCOMPARE(Form->LayerTotals[0]->text(), QStringLiteral("g = 12,000 kN/m2"));  // 1 + 2 + 4 + 5
    }

    void gridOf31RowsUsesFirst30()
    {
        TGridRows rows;
        for (int i = 0; i < 31; ++i) rows.push_back({QStringLiteral("sloj %1").arg(i + 1), {}, {}, QStringLiteral("1")});
        ShowRows(Form->LayerGrids[2], rows);
        QCOMPARE(Form->LayerGrids[2]->RowCount(), 31);
        QCOMPARE(Form->LayerTotals[2]->text(), QStringLiteral("g = 30,000 kN/m2"));
        TInput in;
        Form->ReadInput(in);
        QCOMPARE(in.Layers[2].Count, 30);
        QCOMPARE(in.Layers[2].Items[29].Name, std::string("sloj 30"));
    }

    void reportViewLineKinds()
    {
        Form->Input.ProjectName = "  ";
        Form->ReportLines = {"#1 Stalno opterećenje", "#2 Krov", "= gk = 1,50 kN/m2", "|a;b;c",
                             "@img:snow|Opterećenje snijegom", "@img:snow", "", "Nagib {alpha} = 30{deg}"};
        Form->RenderReport();
        const QStringList expected{
            QStringLiteral("ANALIZA OPTEREĆENJA - "), QString(70, QLatin1Char('=')),
            QString(), QStringLiteral("STALNO OPTEREĆENJE"), QString(18, QLatin1Char('-')),
            QString(), QStringLiteral("Krov"),
            QStringLiteral("    gk = 1,50 kN/m2"),
            QStringLiteral("  a | b | c"),
            QStringLiteral("  [Opterećenje snijegom]"),
            QStringLiteral("  [@img:snow]"),
            QString(),
            S(PlainText("Nagib {alpha} = 30{deg}"))};
        QCOMPARE(Form->ReportView->toPlainText().split(QLatin1Char('\n')), expected);
        QCOMPARE(Form->ReportView->textCursor().position(), 0);
    }

    void drawingListBeforeAndAfterCalculation()
    {
        Form->DrawingList->setCurrentRow(3);
        QVERIFY(Form->DrawingView->Image().isNull());
        QVERIFY(Dialogs->Errors.isEmpty());
        Calculate();  // draws the selected caption
        const qint64 frame = Form->DrawingView->Image().cacheKey();
        QVERIFY(frame != 0);
        Form->DrawingList->setCurrentRow(6);
        QVERIFY(Form->DrawingView->Image().cacheKey() != frame);
        QCOMPARE(Form->DrawingView->Image().size(), QSize(1100, 720));
    }

    // The drawing captions stand in their own places, on a wide window and on
    // a narrow one (a small screen, a scale of 2): none runs over another.
    void drawingCaptionsKeepApart_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("designed") << 1180;
        QTest::newRow("narrow") << 680;
    }
    void drawingCaptionsKeepApart()
    {
        QFETCH(int, width);
        Form->resize(width, 700);
        Form->Pages->setCurrentWidget(Form->ResultsPage);
        QCoreApplication::processEvents();
        QListWidget* list = Form->DrawingList;
        const QRect inside = list->viewport()->rect();
        for (int i = 0; i < list->count(); ++i) {
            const QRect a = list->visualItemRect(list->item(i));
            QVERIFY2(inside.contains(a), qPrintable(list->item(i)->text()));
            for (int j = i + 1; j < list->count(); ++j)
                QVERIFY2(!a.intersects(list->visualItemRect(list->item(j))),
                         qPrintable(list->item(i)->text() + QStringLiteral(" / ") + list->item(j)->text()));
        }
    }

    void resizeKeepsReportAboutHalf()
    {
        Form->Pages->setCurrentWidget(Form->ResultsPage);
        for (const int width : {1400, 1180}) {
            Form->resize(width, 800);
            QCoreApplication::processEvents();
            const int expected = std::max(380, Form->width() / 2 - 40);
            QVERIFY2(std::abs(Form->ReportView->width() - expected) <= 2,
                     qPrintable(QStringLiteral("%1 != %2").arg(Form->ReportView->width()).arg(expected)));
        }
    }
};

QTEST_MAIN(TAppTest)
#include "test_app.moc"
