#include "shell/usersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kv {
namespace {

const QString kRecentKey = QStringLiteral("Projekti/Nedavni");
const QString kGeometryKey = QStringLiteral("Prozor/Geometrija");

QString FolderKey(TFolderKind kind)
{
    switch (kind) {
    case TFolderKind::Open: return QStringLiteral("Mape/Otvori");
    case TFolderKind::Save: return QStringLiteral("Mape/Spremi");
    case TFolderKind::Export: return QStringLiteral("Mape/Izvoz");
    case TFolderKind::Drawing: return QStringLiteral("Mape/Crtezi");
    }
    return {};
}

// Two names of one file: the same absolute, cleaned path (a file system
// that ignores letter case is not assumed).
QString Normal(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

TUserSettings::TUserSettings(QSettings& store) : Store(&store) {}

QVariant TUserSettings::Value(const QString& key) const { return Store ? Store->value(key) : Memory.value(key); }

void TUserSettings::SetValue(const QString& key, const QVariant& value)
{
    if (Store)
        Store->setValue(key, value);
    else
        Memory.insert(key, value);
}

QStringList TUserSettings::RecentProjects() const
{
    QStringList recent;
    for (const QString& path : Value(kRecentKey).toStringList()) {
        if (path.isEmpty()) continue;
        const QString normal = Normal(path);
        if (!recent.contains(normal) && recent.size() < kMaxRecent) recent << normal;
    }
    return recent;
}

void TUserSettings::AddRecentProject(const QString& path)
{
    QStringList recent = RecentProjects();
    const QString normal = Normal(path);
    recent.removeAll(normal);
    recent.prepend(normal);
    while (recent.size() > kMaxRecent) recent.removeLast();
    SetValue(kRecentKey, recent);
}

void TUserSettings::RemoveRecentProject(const QString& path)
{
    QStringList recent = RecentProjects();
    recent.removeAll(Normal(path));
    SetValue(kRecentKey, recent);
}

QString TUserSettings::LastFolder(TFolderKind kind) const { return Value(FolderKey(kind)).toString(); }

void TUserSettings::RememberFolder(TFolderKind kind, const QString& path)
{
    SetValue(FolderKey(kind), QFileInfo(path).absolutePath());
}

QByteArray TUserSettings::WindowGeometry() const { return Value(kGeometryKey).toByteArray(); }

void TUserSettings::SetWindowGeometry(const QByteArray& geometry) { SetValue(kGeometryKey, geometry); }

QByteArray TUserSettings::SplitterState(const QString& name) const
{
    return Value(QStringLiteral("Razdjelnici/") + name).toByteArray();
}

void TUserSettings::SetSplitterState(const QString& name, const QByteArray& state)
{
    SetValue(QStringLiteral("Razdjelnici/") + name, state);
}

QString MissingRecentProjectMessage(const QString& path)
{
    return QStringLiteral("Projekt više ne postoji: ") + QDir::toNativeSeparators(path) +
           QStringLiteral("\r\nUklonjen je s popisa nedavnih projekata.");
}

QString RecentProjectEntry(int index, const QString& path)
{
    const QFileInfo file(path);
    const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1) : QString::number(index + 1);
    return number + QLatin1Char(' ') + QString(file.fileName()).replace(QLatin1Char('&'), QStringLiteral("&&")) +
           QStringLiteral("  (") + QDir::toNativeSeparators(file.absolutePath()).replace(QLatin1Char('&'), QStringLiteral("&&")) +
           QLatin1Char(')');
}

}  // namespace kv
