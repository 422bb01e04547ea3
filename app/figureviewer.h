// The drawings of the results page at any size: the drawing view beside the
// report, and the viewer, a window of its own that shows one figure at a
// chosen zoom with scroll bars and saves it as PNG or SVG.
//
// Both paint the figure through the drawing primitives (DrawFigure on a
// painter) at the size they show it, never a scaled bitmap, so lines and
// labels stay sharp; without results they show the figure's "no results"
// picture (DrawNoResults).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

#include "app/widgets.h"
#include "calc/input.h"
#include "calc/results.h"
#include "shell/usersettings.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kv {

class TDialogs;

// The drawing view of the results page: the picture it is given, scaled to
// its area; while it holds none, the "no results" picture of the figure
// selected. A double-click asks for the viewer.
class TFigureView : public TImageView {
    Q_OBJECT
public:
    explicit TFigureView(QWidget* parent = nullptr);
    // The figure (index into FigureNames) whose "no results" picture shows
    // while the view holds no picture.
    void SetFigure(int index);

signals:
    void OpenRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int Figure = 0;
};

// One figure: its index into FigureNames and, when there are results to draw
// it from, copies of the records.
struct TFigureSubject {
    int Index = 0;
    std::optional<std::pair<TInput, TResults>> Records;

    // Paints the figure (or its "no results" picture) into target.
    void Paint(QPainter& painter, const QRectF& target) const;
    // The figure as a PNG picture of scale times 1100 x 720 pixels, and as an
    // SVG document.
    QImage Picture(int scale) const;
    QByteArray Svg() const;
};

// The zoom steps of the viewer, from 25 % to 400 %.
inline constexpr std::array<double, 14> kZoomSteps{0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 0.9, 1.0,
                                                   1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0};

class TFigureViewer : public QWidget {
    Q_OBJECT
public:
    // dialogs answers the save dialog and shows errors; it must outlive the viewer.
    TFigureViewer(TDialogs& dialogs, QWidget* parent = nullptr);

    // Shows figure `index` drawn from the records (copied), or its "no
    // results" picture when either is missing. The zoom stays.
    void ShowFigure(int index, const TInput* input, const TResults* results);
    const TFigureSubject& Subject() const { return Shown; }

    // The scale of the figure on the screen: 1 shows it at 1100 x 720
    // logical pixels. SetZoom keeps it within the first and last step.
    double Zoom() const { return Scale; }
    void SetZoom(double zoom);
    // The next step above or below the zoom.
    void ZoomIn();
    void ZoomOut();
    // The whole figure in the window.
    void ZoomToFit();
    // 100 %, scrolled to the top of the figure and the middle of its width
    // (where the title stands): the view of a viewer just opened.
    void ShowActualSize();

    // "Spremi crtež...": the save dialog, then SaveFigure; an error is shown.
    // True when saved.
    bool SaveCommand();
    // The save dialog's folder is kept in `settings` (the window's, so that
    // it lasts between runs); until then in the viewer's own.
    void UseSettings(TUserSettings& settings) { Settings = &settings; }
    // Writes the figure to path: SVG for the extension .svg, else PNG
    // (.png) at 1100 x 720, or 2200 x 1440 with doubleResolution. Throws
    // TKvError and then leaves no file and the old one unchanged.
    void SaveFigure(const QString& path, bool doubleResolution) const;

    // Controls, for the tests.
    QScrollArea* Area = nullptr;
    QWidget* Canvas = nullptr;
    QLabel* ZoomLabel = nullptr;
    QPushButton* ZoomOutButton = nullptr;
    QPushButton* ZoomInButton = nullptr;
    QPushButton* ActualSizeButton = nullptr;
    QPushButton* FitButton = nullptr;
    QCheckBox* DoubleResolution = nullptr;
    QPushButton* SaveButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Zooms so that the figure point under `anchor` (viewport coordinates)
    // stays there.
    void ZoomAround(double zoom, QPointF anchor);

    TDialogs& Dialogs;
    TFigureSubject Shown;
    double Scale = 1;
    TUserSettings OwnSettings;
    TUserSettings* Settings = &OwnSettings;
};

}  // namespace kv
