// The drawing viewer and the "no results" picture, on the offscreen
// platform: zoom steps, fit and Ctrl+wheel, the figure painted anew at each
// zoom, saving as PNG and SVG (and failing without leaving a file), and how
// the viewer follows the main window's selection and results.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

#include "app/dialogs.h"
#include "app/figureviewer.h"
#include "app/mainform.h"
#include "calc/calculate.h"
#include "calc/defaults.h"
#include "draw/draw.h"
#include "draw/svg.h"
#include "window_testing.h"

using namespace kv;

namespace {

// Answers the save dialog from a script and records every message.
struct TFakeDialogs : TDialogs {
    QStringList Errors;
    QString SavePath;                // the next answer of the save dialog
    QList<TFileDialog> SaveDialogs;  // what the save dialogs showed

    void ShowError(QWidget*, const QString& text) override { Errors << text; }
    void ShowInfo(QWidget*, const QString&) override {}
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    TAnswer AskYesNoCancel(QWidget*, const QString&) override { return TAnswer::Cancel; }
    QString AskOpenFileName(QWidget*, const TFileDialog&) override { return {}; }
    QString AskSaveFileName(QWidget*, const TFileDialog& dialog) override
    {
        SaveDialogs << dialog;
        return SavePath;
    }
    bool AskYesNoDefaultNo(QWidget*, const QString&) override { return false; }
    bool OpenDocument(const QString&, QString&) override { return false; }
    bool PrintPreview(QWidget*, const std::function<void(QPrinter&)>&) override { return false; }
};

struct TRecords {
    TInput Input;
    TResults Results;
};

TRecords Computed(int type)
{
    TRecords r;
    r.Input.ProjectName = "Test";
    ApplyBuildingDefaults(r.Input, type);
    Calculate(r.Input, r.Results, nullptr);
    return r;
}

// The texts of every <text> element of an SVG document; fails on bad XML.
QStringList SvgTexts(const QByteArray& svg, bool* wellFormed)
{
    QStringList texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    *wellFormed = !xml.hasError();
    return texts;
}

// Pixels of the picture that are clearly not white.
int InkedPixels(const QImage& picture)
{
    int n = 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) n += qGray(rgb.pixel(x, y)) < 160;
    return n;
}

}  // namespace

class TViewerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFakeDialogs> Dialogs;
    std::unique_ptr<TFigureViewer> Viewer;
    QTemporaryDir Dir;
    TRecords House = Computed(0);

    QSize CanvasSize() const { return Viewer->Canvas->size(); }

private slots:
    void initTestCase()
    {
        SetDecimalSeparator(',');
        QVERIFY(Dir.isValid());
    }
    void cleanupTestCase() { SetDecimalSeparator('.'); }

    void init()
    {
        Dialogs = std::make_unique<TFakeDialogs>();
        Viewer = std::make_unique<TFigureViewer>(*Dialogs);
        Viewer->ShowFigure(5, &House.Input, &House.Results);
        Viewer->resize(900, 640);
        QVERIFY(kv::test::ShowActive(*Viewer));
    }

    void cleanup()
    {
        Viewer.reset();
        Dialogs.reset();
    }

    void zoomStepsAndLimits()
    {
        QCOMPARE(Viewer->Zoom(), 1.0);
        QCOMPARE(CanvasSize(), QSize(1100, 720));
        QCOMPARE(Viewer->ZoomLabel->text(), QStringLiteral("100 %"));
        Viewer->ZoomInButton->click();
        QCOMPARE(Viewer->Zoom(), 1.25);
        QCOMPARE(CanvasSize(), QSize(1375, 900));
        Viewer->ZoomOut();
        Viewer->ZoomOut();
        QCOMPARE(Viewer->Zoom(), 0.9);
        QCOMPARE(Viewer->ZoomLabel->text(), QStringLiteral("90 %"));

        for (int i = 0; i < 20; ++i) Viewer->ZoomOut();
        QCOMPARE(Viewer->Zoom(), 0.25);
        QCOMPARE(CanvasSize(), QSize(275, 180));
        QVERIFY(!Viewer->ZoomOutButton->isEnabled());
        Viewer->SetZoom(100);
        QCOMPARE(Viewer->Zoom(), 4.0);
        QVERIFY(!Viewer->ZoomInButton->isEnabled());
        Viewer->ActualSizeButton->click();
        QCOMPARE(Viewer->Zoom(), 1.0);
    }

    void keysAndCtrlWheelZoom()
    {
        QTest::keyClick(Viewer.get(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(Viewer->Zoom(), 1.25);
        QTest::keyClick(Viewer.get(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(Viewer.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(Viewer->Zoom(), 0.9);
        QTest::keyClick(Viewer.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(Viewer->Zoom(), 1.0);

        auto wheel = [&](Qt::KeyboardModifiers modifiers, int delta) {
            QWidget* viewport = Viewer->Area->viewport();
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
        wheel(Qt::ControlModifier, 120);
        QCOMPARE(Viewer->Zoom(), 1.25);
        wheel(Qt::ControlModifier, -240);
        QCOMPARE(Viewer->Zoom(), 0.8);
        wheel(Qt::NoModifier, -120);  // a plain wheel scrolls and leaves the zoom
        QCOMPARE(Viewer->Zoom(), 0.8);
    }

    void fitShowsTheWholeFigureThenStepsOnFromThere()
    {
        Viewer->ZoomInButton->click();
        Viewer->FitButton->click();
        QCoreApplication::processEvents();
        const QSize room = Viewer->Area->viewport()->size();
        const QSize canvas = CanvasSize();
        QVERIFY(canvas.width() <= room.width() && canvas.height() <= room.height());
        QVERIFY(canvas.width() >= room.width() - 1 || canvas.height() >= room.height() - 1);
        QVERIFY(!Viewer->Area->horizontalScrollBar()->isVisible());
        QVERIFY(!Viewer->Area->verticalScrollBar()->isVisible());
        const double fit = Viewer->Zoom();
        QVERIFY(fit > 0.5 && fit < 0.9);
        Viewer->ZoomIn();
        QCOMPARE(Viewer->Zoom(), *std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), fit));
    }

    // At 200 % the screen shows the figure drawn at 2200 x 1440, not the
    // 1100 x 720 picture enlarged.
    void eachZoomIsPaintedAnew()
    {
        Viewer->SetZoom(2);
        QCOMPARE(CanvasSize(), QSize(2200, 1440));
        const QImage screen = Viewer->Canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = Viewer->Subject().Picture(2).convertToFormat(QImage::Format_RGB32);
        QImage enlarged = Viewer->Subject().Picture(1).scaled(2200, 1440, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        enlarged = enlarged.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen.size(), drawn.size());
        auto differing = [&](const QImage& other) {
            int n = 0;
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x) n += qAbs(qGray(screen.pixel(x, y)) - qGray(other.pixel(x, y))) > 48;
            return n;
        };
        const int vsDrawn = differing(drawn), vsEnlarged = differing(enlarged);
        QVERIFY2(vsDrawn * 20 < vsEnlarged, qPrintable(QStringLiteral("%1 vs %2").arg(vsDrawn).arg(vsEnlarged)));
    }

    void savesPngAtOneOrTwoTimesAndSvg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("doubled");
        QTest::addColumn<QSize>("size");
        QTest::newRow("png") << "potres.png" << false << QSize(1100, 720);
        QTest::newRow("png doubled") << "potres2x.PNG" << true << QSize(2200, 1440);
        QTest::newRow("svg") << "potres.svg" << true << QSize();
    }
    void savesPngAtOneOrTwoTimesAndSvg()
    {
        QFETCH(QString, name);
        QFETCH(bool, doubled);
        QFETCH(QSize, size);
        Dialogs->SavePath = Dir.filePath(name);
        Viewer->DoubleResolution->setChecked(doubled);
        Viewer->SaveButton->click();
        QVERIFY2(Dialogs->Errors.isEmpty(), qPrintable(Dialogs->Errors.join(QLatin1Char(';'))));
        QCOMPARE(Dialogs->SaveDialogs.size(), 1);
        QCOMPARE(Dialogs->SaveDialogs[0].FileName, QStringLiteral("Potresne_sile.png"));
        QVERIFY(Dialogs->SaveDialogs[0].Filter.contains(QStringLiteral("*.svg")));
        if (size.isValid()) {
            QCOMPARE(QImage(Dialogs->SavePath).size(), size);
            return;
        }
        QFile file(Dialogs->SavePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bool wellFormed = false;
        const QStringList texts = SvgTexts(file.readAll(), &wellFormed);
        QVERIFY(wellFormed);
        // The title and the level labels as text, the numbers as the report prints them.
        QVERIFY2(texts.filter(QStringLiteral("Metoda bočnih sila - Fb = ")).size() == 1, qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.filter(QStringLiteral("kN")).size() >= 3);
        QVERIFY(texts.filter(QRegularExpression(QStringLiteral("\\d,\\d"))).size() >= 3);
    }

    // An SVG file keeps no clip: the hatch of the soil stays within its box
    // by its own strokes.
    void svgHatchStaysInItsBox()
    {
        const QByteArray svg = PictureSvg(
            [](QPainter& painter, const QRectF& target) {
                TCanvas canvas;
                canvas.BeginFigure(painter, target, 0);
                canvas.HatchBox(300, 200, 379, 259, TRgb{0, 0, 0});
                canvas.EndFigure();
            },
            QStringLiteral("test"));
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QImage picture(1100, 720, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        renderer.render(&painter);
        painter.end();
        const QRect box(300, 200, 80, 60);
        int inside = 0, outside = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128) ++(box.adjusted(-1, -1, 1, 1).contains(x, y) ? inside : outside);
        QVERIFY(inside > 300);
        QCOMPARE(outside, 0);
    }

    // A title with markup characters and a control character: the picture
    // stays well-formed XML and reads back the title as given.
    void svgTitleIsEscaped()
    {
        const QString title = QStringLiteral("a&B> \"Š\" <c>\u0003");
        const QByteArray svg = PictureSvg([](QPainter&, const QRectF&) {}, title);
        QXmlStreamReader xml(svg);
        QString read, description;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (xml.name() == QStringLiteral("title")) read = xml.readElementText();
                else if (xml.name() == QStringLiteral("desc")) description = xml.readElementText();
            }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(read, QStringLiteral("a&B> \"Š\" <c>\uFFFD"));
        QVERIFY(description.startsWith(QStringLiteral("Korvanta Analyzer")));
        QVERIFY(QSvgRenderer(svg).isValid());
    }

    void failedSaveLeavesNothing_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "nema/crtez.png" << "ne može se spremiti: mapa ne postoji.";
        QTest::newRow("a folder") << "mapa.svg" << "ne može se spremiti: to je mapa.";
        QTest::newRow("blank name") << "   .png" << "naziv datoteke je prazan";
        QTest::newRow("other type") << "crtez.bmp" << "PNG slika (.png) ili SVG crtež (.svg)";
    }
    void failedSaveLeavesNothing()
    {
        QFETCH(QString, relative);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mapa.svg")));
        Dialogs->SavePath = dir.filePath(relative);
        QVERIFY(!Viewer->SaveCommand());
        QCOMPARE(Dialogs->Errors.size(), 1);
        QVERIFY2(Dialogs->Errors[0].contains(message), qPrintable(Dialogs->Errors[0]));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("mapa.svg")});
        QVERIFY(QDir(dir.filePath(QStringLiteral("mapa.svg"))).isEmpty());
    }

    void withoutResultsTheNoResultsPicture()
    {
        Viewer->ShowFigure(1, nullptr, nullptr);
        QCOMPARE(Viewer->windowTitle(), QStringLiteral("Crtež: Snijeg"));
        QVERIFY(!Viewer->SaveButton->isEnabled());
        QVERIFY(!Viewer->SaveCommand());
        QCOMPARE(Dialogs->Errors, QStringList{QStringLiteral("Nema rezultata - pritisnite Proračunaj (F9).")});
        QVERIFY(Dialogs->SaveDialogs.isEmpty());

        bool wellFormed = false;
        const QStringList texts = SvgTexts(Viewer->Subject().Svg(), &wellFormed);
        QVERIFY(wellFormed);
        QCOMPARE(texts, (QStringList{QStringLiteral("Snijeg"), QStringLiteral("Nema rezultata - pritisnite Proračunaj (F9).")}));
        // The whole figure with its frame, not an empty or collapsed picture.
        const QImage picture = Viewer->Subject().Picture(1);
        QCOMPARE(picture.size(), QSize(1100, 720));
        for (const QPoint corner : {QPoint(0, 0), QPoint(1099, 719), QPoint(550, 0), QPoint(0, 360)})
            QVERIFY(qGray(picture.pixel(corner)) < 200);
        QVERIFY(InkedPixels(picture.copy(300, 340, 500, 40)) > 200);  // the message in the middle
        QVERIFY(InkedPixels(picture.copy(450, 8, 200, 30)) > 50);     // the title
    }
};

// The viewer and the drawing view in the main window.
class TWindowViewerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFakeDialogs> Dialogs;
    std::unique_ptr<TMainForm> Form;

private slots:
    void init()
    {
        Dialogs = std::make_unique<TFakeDialogs>();
        Form = std::make_unique<TMainForm>(*Dialogs);
        Form->ResultsPage->EnsureBuilt();  // as the window does after its first paint
        Form->resize(1200, 800);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }
    void cleanup()
    {
        Form.reset();
        Dialogs.reset();
    }

    void drawingViewShowsNoResultsBeforeTheFirstCalculation()
    {
        Form->Pages->setCurrentWidget(Form->ResultsPage);
        QCoreApplication::processEvents();
        QVERIFY(Form->DrawingView->Image().isNull());
        QVERIFY(InkedPixels(Form->DrawingView->grab().toImage()) > 100);
    }

    void viewerFollowsSelectionAndResults()
    {
        Form->DrawingList->setCurrentRow(2);
        Form->ZoomButton->click();
        QVERIFY(Form->Viewer && Form->Viewer->isVisible());
        QCOMPARE(Form->Viewer->Zoom(), 1.0);
        QCOMPARE(Form->Viewer->Subject().Index, 2);
        QVERIFY(!Form->Viewer->Subject().Records);

        Form->CalculateButton->click();
        QVERIFY(Form->ResultsValid);
        QVERIFY(Form->Viewer->Subject().Records);
        QCOMPARE(Form->Viewer->Subject().Records->second.qp, Form->Results.qp);
        Form->DrawingList->setCurrentRow(6);
        QCOMPARE(Form->Viewer->Subject().Index, 6);
        QCOMPARE(Form->Viewer->windowTitle(), QStringLiteral("Crtež: Podrumski zid"));

        // A change on the pages makes the results stale: no figure of them.
        qobject_cast<QLineEdit*>(Form->FieldControl("B"))->setText(QStringLiteral("13"));
        QVERIFY(!Form->ResultsValid);
        QVERIFY(!Form->Viewer->Subject().Records);
        QVERIFY(Dialogs->Errors.isEmpty());
    }

    void doubleClickOnTheDrawingOpensTheViewerAt100Percent()
    {
        Form->ZoomButton->click();
        Form->Viewer->SetZoom(3);
        Form->Viewer->Area->verticalScrollBar()->setValue(500);
        Form->Viewer->close();
        Form->Pages->setCurrentWidget(Form->ResultsPage);
        QCoreApplication::processEvents();
        QTest::mouseDClick(Form->DrawingView, Qt::LeftButton);
        QVERIFY(Form->Viewer->isVisible());
        QCOMPARE(Form->Viewer->Zoom(), 1.0);
        QCOMPARE(Form->Viewer->Area->verticalScrollBar()->value(), 0);  // the title in sight
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TViewerTest viewer;
        status |= QTest::qExec(&viewer, argc, argv);
    }
    {
        TWindowViewerTest window;
        status |= QTest::qExec(&window, argc, argv);
    }
    return status;
}

#include "test_viewer.moc"
