#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace velkar {

// The paths of the view's selected rows (column 0), or of its current row when none is selected.
QStringList SelectedPaths(const QAbstractItemView& view, const std::function<QString(const QModelIndex&)>& pathOf);

// What the file operations ask the user: whether to move these files to the trash.
using TConfirmTrash = std::function<bool(const QStringList& paths)>;
// Asks with a message box.
bool ConfirmTrashByMessageBox(QWidget* parent, const QStringList& paths);

// Moves the files to the desktop's trash once the user confirmed it; a file is never deleted
// outright. Returns the paths that could not be moved (empty when declined or all moved).
QStringList MoveToTrash(const QStringList& paths, const TConfirmTrash& confirm);

// Copies (or moves, for a cut) each file or folder into the folder under its own name. An existing
// file of that name is never replaced: that source is left out and named in the result, as is any
// that could not be copied. A moved source is removed only after its copy is complete.
QStringList PasteInto(const QStringList& sources, const QString& folder, bool move);

// The clipboard's files, and whether they were cut.
void PutFilesOnClipboard(const QStringList& paths, bool cut);
QStringList FilesOnClipboard(bool* cut);

// The context menu and keys of a browser view: open with the desktop's default application,
// rename, delete to the trash, copy, cut and paste into the current folder.
void InstallFileOperations(QAbstractItemView& view, std::function<QString(const QModelIndex&)> pathOf,
                           std::function<QString()> currentFolder);

}  // namespace velkar
