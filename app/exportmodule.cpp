#include "app/exportmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "calc/error.h"
#include "calc/report.h"

namespace kv {

TExportModule& ExportModule()
{
    static TExportModule* module = nullptr;
    if (!module) {
        // KV_EXPORT_MODULE: the module's path relative to the folder of the
        // program (the same in the build folder and installed).
        const QString path = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KV_EXPORT_MODULE)));
        if (!QFileInfo(path).isFile())
            throw TKvError("Nedostaje dio programa za izvoz i ispis: " + QDir::toNativeSeparators(path).toStdString() +
                           ". Ponovno instalirajte program.");
        QLibrary library(path);
        using TEntry = TExportModule* (*)();
        const auto entry = reinterpret_cast<TEntry>(library.resolve(kExportModuleEntry));
        if (!entry)
            throw TKvError("Dio programa za izvoz i ispis ne može se učitati (" + QDir::toNativeSeparators(path).toStdString() +
                           "): " + library.errorString().toStdString() + ". Ponovno instalirajte program.");
        module = entry();
    }
    module->UseDecimalSeparator(DecimalSeparator());
    return *module;
}

}  // namespace kv
