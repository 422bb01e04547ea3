// The zip container of an Office Open XML package, built in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace kv::docx {

struct TPart {
    QString Name;     // path in the package, "word/document.xml"
    QByteArray Data;
    bool Compress = true;
};

// The package of the parts, in their order. Throws TKvError with a Croatian
// message when the container cannot be built.
QByteArray ZipParts(const std::vector<TPart>& parts);

}  // namespace kv::docx
