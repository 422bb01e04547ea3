// Draws the report logo of the title page (800 x 210) into a PNG file:
//   make_logo word/logo_report.png
// The PNG is committed and built into the program as the resource
// "LOGOREPORT"; run this again only to change the logo.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_logo FILE.png\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QColor navy(18, 38, 74), blue(46, 96, 160), light(221, 235, 247);
    QImage image(800, 210, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The mark: a portal frame under a gable roof, standing on a ground line,
    // with three load arrows on the roof.
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawRoundedRect(QRectF(20, 15, 180, 180), 18, 18);
    QPainterPath roof;
    roof.moveTo(45, 105);
    roof.lineTo(110, 62);
    roof.lineTo(175, 105);
    p.setPen(QPen(navy, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roof);
    p.drawLine(QLineF(60, 97, 60, 165));
    p.drawLine(QLineF(160, 97, 160, 165));
    p.setPen(QPen(blue, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QLineF(38, 170, 182, 170));
    for (int x : {80, 110, 140}) {
        const double top = 24, tip = x == 110 ? 52 : 70;
        p.setPen(QPen(blue, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QLineF(x, top, x, tip - 8));
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygonF({QPointF(x - 7, tip - 10), QPointF(x + 7, tip - 10), QPointF(x, tip)}));
        p.setBrush(Qt::NoBrush);
    }

    // The name.
    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(78);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(name);
    p.setPen(navy);
    p.drawText(QRectF(230, 28, 560, 95), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KORVANTA"));
    p.setPen(QPen(blue, 4));
    p.drawLine(QLineF(234, 128, 770, 128));
    QFont sub(QStringLiteral("Liberation Sans"));
    sub.setPixelSize(30);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(sub);
    p.setPen(blue);
    p.drawText(QRectF(234, 136, 560, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ANALYZER · analiza opterećenja"));
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_logo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
