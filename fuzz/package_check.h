// The check the fuzz targets of the packaged outputs share: every XML part
// of a zip package (a .docx, an .xlsx) is well-formed XML.
#pragma once

#include <QByteArray>
#include <QXmlStreamReader>
#include <zip.h>

#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"

namespace kv::fuzz {

// Every ".xml", ".rels" and ".svg" part of the package parses as XML; `what`
// names the output in a failure.
inline void CheckPackage(const QByteArray& package, std::string_view what)
{
    const std::string output(what);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(package.constData(), static_cast<zip_uint64_t>(package.size()), 0, &error);
    Check(source != nullptr, output + ": no zip source");
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    Check(archive != nullptr, output + " is not a zip package");
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!name.ends_with(".xml") && !name.ends_with(".rels") && !name.ends_with(".svg")) continue;
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        Check(file != nullptr && zip_fread(file, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size),
              output + ": a part cannot be read", name);
        zip_fclose(file);
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) xml.readNext();
        Check(!xml.hasError(), output + ": a part is not well-formed XML", name + ": " + xml.errorString().toStdString());
    }
    zip_close(archive);
}

}  // namespace kv::fuzz
