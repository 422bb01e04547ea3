// Draws the two built-in logo pictures (logo.png 480 x 126 for the toolbar;
// logo_report.png 800 x 210, the report's title-page logo built into word/) and the desktop icon (korvanta.png 256 x 256, the emblem alone). Not part of the build; rerun by hand after a change:
//   g++ -std=c++20 -fPIC make_logo.cpp -o make_logo $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen ./make_logo
// then the raw pixels the window loads at start (no image decoder needed):
//   convert logo.png -depth 8 rgb:logo.rgb
//   convert ../desktop/korvanta.png -resize 64x64 -depth 8 rgb:icon64.rgb
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QFont>
static void Draw(QImage& img)
{
    const double s = img.height() / 126.0;
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    const QColor navy(18, 38, 74), accent(214, 84, 38), grey(110, 118, 130);
    // emblem: a gable building under load arrows
    QPainterPath house;
    house.moveTo(14, 112); house.lineTo(14, 62); house.lineTo(56, 34); house.lineTo(98, 62);
    house.lineTo(98, 112); house.closeSubpath();
    p.setPen(Qt::NoPen); p.setBrush(navy); p.drawPath(house);
    p.setBrush(Qt::white);
    for (int c = 0; c < 3; ++c) for (int r = 0; r < 2; ++r) p.drawRect(QRectF(26 + c * 24, 70 + r * 20, 12, 12));
    p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const double x = 30 + i * 26, y0 = 4, y1 = 26 + (i == 1 ? 0 : 6);
        p.drawLine(QPointF(x, y0), QPointF(x, y1));
        p.drawLine(QPointF(x - 6, y1 - 7), QPointF(x, y1)); p.drawLine(QPointF(x + 6, y1 - 7), QPointF(x, y1));
    }
    p.setPen(QPen(navy, 3)); p.drawLine(QPointF(6, 114), QPointF(106, 114));
    // name
    QFont f(QStringLiteral("Liberation Sans")); f.setPixelSize(54); f.setBold(true);
    p.setFont(f); p.setPen(navy);
    p.drawText(QPointF(124, 66), QStringLiteral("KORVANTA"));
    f.setPixelSize(30); f.setBold(false); p.setFont(f); p.setPen(accent);
    p.drawText(QPointF(126, 100), QStringLiteral("Analyzer"));
    f.setPixelSize(15); p.setFont(f); p.setPen(grey);
    p.drawText(QPointF(262, 99), QStringLiteral("analiza opterećenja"));
    p.setPen(QPen(accent, 3)); p.drawLine(QPointF(124, 112), QPointF(470, 112));
}
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QImage a(480, 126, QImage::Format_RGB888); Draw(a); a.save(QStringLiteral("logo.png"));
    QImage b(800, 210, QImage::Format_RGB888); Draw(b); b.save(QStringLiteral("logo_report.png"));
    // The emblem spans 6 to 106 of the 126-unit height: at twice the size it
    // is the left 224 pixels, centred on a white square.
    QImage c(960, 252, QImage::Format_RGB888); Draw(c);
    QImage icon(256, 256, QImage::Format_RGB888); icon.fill(Qt::white);
    QPainter(&icon).drawImage(QPoint(16, 2), c.copy(0, 0, 224, 252));
    icon.save(QStringLiteral("korvanta.png"));
}
