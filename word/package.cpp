#include "word/package.h"

#include <QDateTime>
#include <zip.h>

#include "calc/error.h"

namespace kv::docx {

QByteArray ZipParts(const std::vector<TPart>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    auto fail = [&](const char* what) -> QByteArray {
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw TKvError(QStringLiteral("Dokument se ne može složiti (%1: %2).").arg(QLatin1String(what), reason).toStdString());
    };
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return fail("zip");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        return fail("zip");
    }
    zip_source_keep(buffer);
    const time_t now = QDateTime::currentSecsSinceEpoch();
    for (const TPart& part : parts) {
        zip_source_t* data = zip_source_buffer(archive, part.Data.constData(), static_cast<zip_uint64_t>(part.Data.size()), 0);
        const QByteArray name = part.Name.toUtf8();
        const zip_int64_t index = data ? zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data) zip_source_free(data);
            zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
            zip_discard(archive);
            zip_source_free(buffer);
            return fail(name.constData());
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), part.Compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), now, 0);
    }
    if (zip_close(archive) != 0) {
        zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
        zip_discard(archive);
        zip_source_free(buffer);
        return fail("zip");
    }
    QByteArray bytes;
    bool ok = zip_source_open(buffer) == 0;
    if (ok) {
        ok = zip_source_seek(buffer, 0, SEEK_END) == 0;
        const zip_int64_t size = ok ? zip_source_tell(buffer) : -1;
        ok = ok && size >= 0 && zip_source_seek(buffer, 0, SEEK_SET) == 0;
        if (ok) {
            bytes.resize(static_cast<qsizetype>(size));
            ok = zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
        }
        zip_source_close(buffer);
    }
    if (!ok) zip_error_set(&error, zip_error_code_zip(zip_source_error(buffer)), zip_error_code_system(zip_source_error(buffer)));
    zip_source_free(buffer);
    if (!ok) return fail("zip");
    zip_error_fini(&error);
    return bytes;
}

}  // namespace kv::docx
