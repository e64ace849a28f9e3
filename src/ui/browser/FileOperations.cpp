/*
 * Gives an item view its file actions: open, rename, trash, copy, cut and paste. The actions work
 * on the paths SelectedPaths yields; copy and cut hand them to paste through the clipboard, where
 * an extra format marks a cut. Paste and trash go on past an item that fails and return the failed
 * paths, which the action then shows in one message. Symbolic links to folders are treated as
 * single entries and not entered.
 */
#include "ui/browser/FileOperations.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

namespace velkar {
namespace {

// Marks clipboard files as cut, so that pasting moves them.
constexpr const char* kCutMarkFormat = "application/x-velkar-cut";

// Copies a folder's contents depth first, hidden and system entries included, and stops with false
// at the first entry that fails. PasteInto relies on that result to keep the source of a move. A
// link to a folder is not descended into, so a link back to a parent cannot make the recursion
// endless.
bool CopyFolder(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target)) return false;
    QDirIterator entries(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString into = target + '/' + entry.fileName();
        const bool copied = entry.isDir() && !entry.isSymLink() ? CopyFolder(entry.filePath(), into)
                                                               : QFile::copy(entry.filePath(), into);
        if (!copied) return false;
    }
    return true;
}

bool CopyEntry(const QFileInfo& source, const QString& target)
{
    if (source.isDir() && !source.isSymLink()) return CopyFolder(source.filePath(), target);
    return QFile::copy(source.filePath(), target);
}

// Removes a link itself and not the folder it points to; without the isSymLink test a moved link
// would take its target's contents with it.
bool RemoveEntry(const QFileInfo& source)
{
    if (source.isDir() && !source.isSymLink()) return QDir(source.filePath()).removeRecursively();
    return QFile::remove(source.filePath());
}

// Whether folder is source itself or lies inside it: a folder pasted there would copy into itself
// without end.
bool IsInside(const QString& folder, const QFileInfo& source)
{
    if (!source.isDir() || source.isSymLink()) return false;
    // Canonical paths resolve links and "..", so a folder reached by another route is still
    // recognised. The added '/' keeps "/a/bc" from counting as inside "/a/b".
    const QString inner = QFileInfo(folder).canonicalFilePath();
    const QString outer = source.canonicalFilePath();
    return inner == outer || inner.startsWith(outer + '/');
}

void ReportFailures(QWidget* parent, const QString& what, const QStringList& failed)
{
    if (failed.isEmpty()) return;
    QMessageBox::warning(parent, "Velkar", what + "\n" + failed.join('\n'));
}

}  // namespace

QStringList SelectedPaths(const QAbstractItemView& view, const std::function<QString(const QModelIndex&)>& pathOf)
{
    QStringList paths;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
        if (index.column() == 0) paths << pathOf(index);
    if (paths.isEmpty() && view.currentIndex().isValid()) paths << pathOf(view.currentIndex());
    return paths;
}

bool ConfirmTrashByMessageBox(QWidget* parent, const QStringList& paths)
{
    const QString question = paths.size() == 1 ? QString("Move \"%1\" to the trash?").arg(QFileInfo(paths.front()).fileName())
                                               : QString("Move these %1 items to the trash?").arg(paths.size());
    return QMessageBox::question(parent, "Velkar", question) == QMessageBox::Yes;
}

QStringList MoveToTrash(const QStringList& paths, const TConfirmTrash& confirm)
{
    if (paths.isEmpty() || !confirm(paths)) return {};
    QStringList failed;
    for (const QString& path : paths)
        if (!QFile::moveToTrash(path)) failed << path;
    return failed;
}

QStringList PasteInto(const QStringList& sources, const QString& folder, bool move)
{
    QStringList failed;
    for (const QString& path : sources) {
        const QFileInfo source(path);
        const QString target = QDir(folder).filePath(source.fileName());
        // An existing target also covers pasting into the folder the files came from: "/a/x"
        // pasted into "/a" finds itself there and is listed as failed.
        if (QFileInfo::exists(target) || !source.exists() || IsInside(folder, source)) {
            failed << path;
            continue;
        }
        // A rename needs no copying but can fail, for instance for a folder on another file
        // system; the copy and removal below take over then.
        if (move && QFile::rename(path, target)) continue;
        if (!CopyEntry(source, target)) {
            failed << path;
            continue;
        }
        if (move && !RemoveEntry(source)) failed << path;
    }
    return failed;
}

void PutFilesOnClipboard(const QStringList& paths, bool cut)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    if (cut) data->setData(kCutMarkFormat, "1");
    // The clipboard takes ownership of data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

QStringList FilesOnClipboard(bool* cut)
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QStringList paths;
    if (data == nullptr) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    // Not reached when the clipboard has no data, so cut keeps the caller's value then; the paste
    // action starts it at false.
    if (cut != nullptr) *cut = data->hasFormat(kCutMarkFormat);
    return paths;
}

void InstallFileOperations(QAbstractItemView& view, std::function<QString(const QModelIndex&)> pathOf,
                           std::function<QString()> currentFolder)
{
    QAbstractItemView* target = &view;
    const auto add = [target](const QString& caption, const QKeySequence& keys, auto handler) {
        auto* action = new QAction(caption, target);
        action->setShortcut(keys);
        // Works only while the view itself has the focus, so Delete or Copy in the rename editor
        // act on its text.
        action->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(action, &QAction::triggered, target, handler);
        target->addAction(action);
    };
    add("Open with default application", QKeySequence(Qt::SHIFT | Qt::Key_Return), [target, pathOf] {
        for (const QString& path : SelectedPaths(*target, pathOf)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
    add("Rename", QKeySequence(Qt::Key_F2), [target] {
        if (target->currentIndex().isValid()) target->edit(target->currentIndex());
    });
    add("Delete", QKeySequence::Delete, [target, pathOf] {
        const QStringList failed = MoveToTrash(SelectedPaths(*target, pathOf), [target](const QStringList& paths) {
            return ConfirmTrashByMessageBox(target, paths);
        });
        ReportFailures(target, "These could not be moved to the trash:", failed);
    });
    add("Copy", QKeySequence::Copy, [target, pathOf] { PutFilesOnClipboard(SelectedPaths(*target, pathOf), false); });
    add("Cut", QKeySequence::Cut, [target, pathOf] { PutFilesOnClipboard(SelectedPaths(*target, pathOf), true); });
    add("Paste", QKeySequence::Paste, [target, currentFolder] {
        bool cut = false;
        const QStringList sources = FilesOnClipboard(&cut);
        const QStringList failed = PasteInto(sources, currentFolder(), cut);
        // After a move the old paths are no longer there, so the clipboard is emptied to keep a
        // second paste from trying them again.
        if (cut) QApplication::clipboard()->clear();
        ReportFailures(target, "These were not pasted (a file of the same name exists, or copying failed):", failed);
    });
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace velkar
