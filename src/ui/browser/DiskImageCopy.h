#pragma once
// "Copy to disk image...": the browser's selected files on a new D64 image, named in a save dialog
// (whose own question comes before a file is replaced). C64 files go on it byte for byte, PC
// pictures converted as for Koala Painter; no slideshow. The image is written whole to a
// temporary file and renamed over the name, so an existing image is never changed in place.

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace velkar {

// What the copy reports: a failure (the message, then the file), and what was written.
struct TDiskCopyReports {
    std::function<void(const QString&)> error;
    std::function<void(const QString&)> done;
};

// Writes the image of the files to image, replacing a file of that name; parent shows the
// progress while PC pictures are converted (and may cancel it: then nothing is written). Returns
// what was written ("party.d64: 3 files, 544 blocks free"), empty when cancelled. Raises
// EDiskFileError naming the file that failed.
QString CopyToDiskImage(const QStringList& files, const QString& image, QWidget* parent = nullptr);

// The context menu item "Copy to disk image..." of a file list: asks for the image's name
// (starting in currentFolder) and copies the selected files.
void InstallDiskImageCopy(QAbstractItemView& view, std::function<QString(const QModelIndex&)> pathOf,
                          std::function<QString()> currentFolder, TDiskCopyReports reports);

}  // namespace velkar
