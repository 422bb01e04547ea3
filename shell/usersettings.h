// What the program keeps of its user between runs: the recent projects, the
// last folder of each kind of file dialog, the window's geometry and the
// positions of its splitters. The project files keep none of it.
//
// The store is a QSettings the caller owns: the program's own (organisation
// and application name), or in tests one file in a temporary folder, so
// that a test never reads or writes the user's settings. Without a store the
// settings live in memory for the life of the object.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QSettings;

namespace kv {

// The file dialogs that each remember their own folder.
enum class TFolderKind { Open, Save, Export, Drawing };

class TUserSettings {
public:
    // At most this many recent projects are kept.
    static constexpr int kMaxRecent = 8;

    TUserSettings() = default;
    explicit TUserSettings(QSettings& store);

    // The recent projects, the last opened or saved first: absolute paths,
    // each once, at most kMaxRecent.
    QStringList RecentProjects() const;
    // `path` opened or saved: first in the list, an older entry of the same
    // file dropped, the ninth one falling off.
    void AddRecentProject(const QString& path);
    void RemoveRecentProject(const QString& path);

    // The folder the dialog of this kind last took a file from or gave one
    // to; empty before the first time.
    QString LastFolder(TFolderKind kind) const;
    // Remembers the folder of the file `path`.
    void RememberFolder(TFolderKind kind, const QString& path);

    // QWidget::saveGeometry and QSplitter::saveState, kept by name.
    QByteArray WindowGeometry() const;
    void SetWindowGeometry(const QByteArray& geometry);
    QByteArray SplitterState(const QString& name) const;
    void SetSplitterState(const QString& name, const QByteArray& state);

private:
    QVariant Value(const QString& key) const;
    void SetValue(const QString& key, const QVariant& value);
    QSettings* Store = nullptr;
    QVariantMap Memory;
};

// The message when a recent project no longer exists (it leaves the list).
QString MissingRecentProjectMessage(const QString& path);

// The text of a recent project's menu entry: "&1 Kuća.kvr  (/home/ana/projekti)"
// for the first; entries 1 to 9 take their digit as Alt letter.
QString RecentProjectEntry(int index, const QString& path);

}  // namespace kv
