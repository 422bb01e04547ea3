// Measures F9 on the typical multi-storey building: reading the pages,
// the calculation, the report text, the selected drawing and the status bar.
// Prints the median and the spread of 101 runs (after 5 warm-up runs), in
// wall-clock time and in CPU time of the process (the second is not inflated
// when other programs share the processor).
//   QT_QPA_PLATFORM=offscreen build/bench/bench_f9
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>

#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/widgets.h"
#include "calc/defaults.h"
#include "calc/report.h"

namespace {

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct TSilentDialogs : kv::TDialogs {
    int Errors = 0;
    void ShowError(QWidget*, const QString& text) override
    {
        ++Errors;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    void ShowInfo(QWidget*, const QString&) override {}
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    bool AskYesNoDefaultNo(QWidget*, const QString&) override { return false; }
    kv::TAnswer AskYesNoCancel(QWidget*, const QString&) override { return kv::TAnswer::Cancel; }
    QString AskOpenFileName(QWidget*, const kv::TFileDialog&) override { return {}; }
    QString AskSaveFileName(QWidget*, const kv::TFileDialog&) override { return {}; }
    bool OpenDocument(const QString&, QString&) override { return false; }
    bool PrintPreview(QWidget*, const std::function<void(QPrinter&)>&) override { return false; }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kv::SetDecimalSeparator(',');
    TSilentDialogs dialogs;
    kv::TMainForm form(dialogs);
    form.resize(1180, 800);
    form.show();
    QApplication::processEvents();

    kv::TInput building;
    building.ProjectName = "Višekatna zgrada";
    kv::ApplyBuildingDefaults(building, kv::btMultiStorey);
    form.WriteInput(building);

    // The key goes to a focused edit, as when the engineer presses it.
    form.Pages->setCurrentIndex(0);
    QWidget* target = form.FieldControl("B");
    target->setFocus();

    std::vector<double> ms, cpu;
    for (int run = 0; run < 106; ++run) {
        form.Pages->setCurrentIndex(0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        const double cpuStart = CpuMs();
        const auto start = std::chrono::steady_clock::now();
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();  // the repaint of the results page
        const auto stop = std::chrono::steady_clock::now();
        if (run >= 5) {
            ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
            cpu.push_back(CpuMs() - cpuStart);
        }
    }
    if (dialogs.Errors || !form.ResultsValid) return 1;

    // A keystroke in a layer-grid cell: g of the row and the three totals
    // are recomputed and the results marked stale.
    form.Pages->setCurrentIndex(1);
    QApplication::processEvents();
    std::vector<double> keys;
    for (int run = 0; run < 101; ++run) {
        form.ResultsValid = true;
        QWidget* grid = form.LayerGrids[1];
        grid->setFocus();
        form.LayerGrids[1]->setCurrentCell(0, 1);
        QWidget* editor = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        const auto start = std::chrono::steady_clock::now();
        QApplication::sendEvent(editor, &press);
        QApplication::processEvents();
        const auto stop = std::chrono::steady_clock::now();
        QApplication::sendEvent(editor, &back);
        keys.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::printf("F9 on the multi-storey building (%zu runs, %zu report lines):\n"
                "  wall clock: median %.2f ms, min %.2f ms, max %.2f ms\n"
                "  CPU time:   median %.2f ms\n"
                "keystroke in a layer-grid cell: median %.2f ms (wall clock)\n",
                ms.size(), form.ReportLines.size(), Median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), Median(cpu), Median(keys));
    return 0;
}
