// A seeded sweep of random buildings over the whole accepted input range:
// each one the calculation accepts is drawn, every figure, on a bitmap and
// now and then as the printed report draws it (vector graphics with its
// smallest text size), and the recorded layout is checked against the
// layout rules. A failure names the building's seed; KV_SWEEP_SEED=<seed>
// draws that one alone (KV_FIGURE_DUMP=<dir> keeps its pictures),
// KV_SWEEP_COUNT=<n> sweeps n buildings instead of the usual number and
// KV_SWEEP_FIRST=<seed> starts the sweep at another seed.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "calc/calculate.h"
#include "calc/report.h"
#include "draw/draw.h"
#include "tests/figure_rules.h"
#include "tests/qt_environment.h"
#include "tests/sweep_building.h"

using namespace kv;

namespace {

constexpr std::uint64_t kFirstSeed = 27000;
constexpr int kBuildings = 300;

// The figure in the PDF report (487.6 points wide) and in the Word report
// (487.5 points).
constexpr double kPdfWidthPoints = 487.6;
constexpr double kWordWidthPoints = 487.5;

std::uint64_t EnvNumber(const char* name, std::uint64_t otherwise)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : otherwise;
}

// The faults of every figure of the building of `seed`; false when the
// calculation refuses the building.
bool SweepOne(std::uint64_t seed, std::vector<std::string>& faults, bool printed)
{
    // One building in ten has sizes far past the usual ends.
    test::TSweepBuilding maker(seed);
    const TInput in = seed % 10 == 5 ? maker.MakeBeyond() : maker.Make();
    SetDecimalSeparator(maker.Chance(0.5) ? ',' : '.');
    TResults r;
    try {
        Calculate(in, r);
    } catch (const TKvError&) {
        return false;
    }
    const QByteArray dump = qgetenv("KV_FIGURE_DUMP");
    if (!dump.isEmpty()) {
        // What the building is, beside its pictures.
        QFile about(QStringLiteral("%1/%2.txt").arg(QString::fromUtf8(dump)).arg(seed));
        if (about.open(QIODevice::WriteOnly))
            about.write(QStringLiteral("type %1 B %2 L %3 n %4 hs %5 roof %6 angle %7 overhang %8 basement %9 Hb %10 "
                                       "hw %11 q %12 agR %13 T1 %14\n")
                            .arg(in.BuildType).arg(in.B).arg(in.L).arg(in.nFloors).arg(in.hs).arg(in.RoofType)
                            .arg(in.RoofAngle).arg(in.Overhang).arg(in.HasBasement).arg(in.Hb).arg(in.hw)
                            .arg(in.qSurch).arg(in.agR).arg(r.T1)
                            .toUtf8());
    }
    std::vector<TFigureLayout> drawn;
    for (std::string_view name : FigureNames) {
        auto check = [&](const TFigureLayout& layout, const char* form, double pointsPerPixel) {
            std::vector<std::string> found = test::LayoutFaults(layout);
            for (std::string& m : test::MissingTexts(name, in, r, layout)) found.push_back(std::move(m));
            for (std::string& m : test::PrintedTextFaults(layout, pointsPerPixel)) found.push_back(std::move(m));
            for (const std::string& f : found)
                faults.push_back("seed " + std::to_string(seed) + " " + std::string(name) + form + ": " + f);
        };
        auto save = [&](const QImage& picture, const char* suffix) {
            if (!dump.isEmpty())
                picture.save(QStringLiteral("%1/%2_%3%4.png")
                                 .arg(QString::fromUtf8(dump), QString::number(seed),
                                      QString::fromUtf8(name.data(), qsizetype(name.size())),
                                      QString::fromUtf8(suffix)));
        };
        QImage img;
        TFigureLayout layout;
        DrawFigure(name, img, in, r, &layout);
        check(layout, "", 0);
        drawn.push_back(layout);
        save(img, "");
        if (printed) {
            // The PDF's vector figure on a 96-dpi picture as wide as the
            // printed figure.
            const int width = static_cast<int>(kPdfWidthPoints / 72 * 96);
            QImage page(width, width * kFigureHeight / kFigureWidth, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            TFigureLayout printedLayout;
            DrawFigure(name, painter, QRectF(0, 0, page.width(), page.height()), in, r, kFigureMinTextPoints,
                       &printedLayout);
            painter.end();
            check(printedLayout, " (PDF)", kPdfWidthPoints / kFigureWidth);
            save(page, "_pdf");
            // The Word report's picture.
            const double wordWidth = kWordWidthPoints;
            QImage picture;
            TFigureLayout wordLayout;
            DrawFigure(name, picture, in, r, &wordLayout, PrintedMinTextPixels(wordWidth));
            check(wordLayout, " (Word)", wordWidth / kFigureWidth);
            save(picture, "_word");
        }
    }
    // The level texts beside their own levels, the wall moments within reach
    // of their own curves.
    auto figure = [&](std::string_view name) -> const TFigureLayout& {
        return drawn[std::find(FigureNames.begin(), FigureNames.end(), name) - FigureNames.begin()];
    };
    std::vector<std::string> placed = test::LevelLabelFaults(in, r, figure("seismic"), figure("building"));
    for (std::string& f : test::WallMomentFaults(in, r, figure("earth"), false)) placed.push_back(std::move(f));
    for (const std::string& f : placed) faults.push_back("seed " + std::to_string(seed) + " levels/moments: " + f);
    SetDecimalSeparator('.');
    return true;
}

TEST(DrawSweep, RandomBuildingsKeepTheLayoutRules)
{
    std::vector<std::string> faults;
    if (const char* replay = std::getenv("KV_SWEEP_SEED"); replay && *replay) {
        ASSERT_TRUE(SweepOne(std::strtoull(replay, nullptr, 10), faults, true)) << "refused by the calculation";
    } else {
        const std::uint64_t count = EnvNumber("KV_SWEEP_COUNT", kBuildings);
        const std::uint64_t first = EnvNumber("KV_SWEEP_FIRST", kFirstSeed);
        int drawn = 0;
        for (std::uint64_t i = 0; i < count; ++i)
            drawn += SweepOne(first + i, faults, i % 4 == 0);
        // Most random buildings are accepted: the sweep draws what it means to.
        EXPECT_GT(drawn, static_cast<int>(count * 2 / 3));
    }
    for (std::size_t i = 0; i < faults.size() && i < 60; ++i) ADD_FAILURE() << faults[i];
    // Every failing building and figure once, for a longer sweep's many faults.
    std::string failing;
    std::string last;
    for (const std::string& f : faults) {
        const std::string where = f.substr(0, f.find(':'));
        if (where != last) failing += "\n  " + where;
        last = where;
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults in" << failing
                                << "\nreplay one with KV_SWEEP_SEED=<seed>";
}

}  // namespace
