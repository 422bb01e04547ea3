// Placeholder of the page layout: a title page only. The real layout follows.
#include "print/layout.h"

#include <QPainter>
#include <QPdfWriter>

#include "calc/calculate.h"
#include "calc/reportframe.h"

namespace kv {

int PaintReport(QPagedPaintDevice& device, const TReportLines&, const TInput&, const TResults&, const QImage&,
                std::string_view, const TPrintProgress&)
{
    QPainter p;
    if (!p.begin(&device)) throw TKvError("Ispis nije moguć.");
    p.drawText(QPointF(100, 100), QString::fromUtf8(kReportTitle.data(), static_cast<qsizetype>(kReportTitle.size())));
    p.end();
    return 1;
}

void ExportToPdf(const TReportLines& lines, const TInput& input, const TResults& results, const QImage& logo,
                 const std::string& fileName, std::string_view programTitle, const TPrintProgress& onProgress)
{
    QPdfWriter writer(QString::fromStdString(fileName));
    PaintReport(writer, lines, input, results, logo, programTitle, onProgress);
}

}  // namespace kv
