/*
 * Adds a context menu action to a file list that gathers the selected paths, asks for an image
 * name and writes the files to a new D64 image. CopyToDiskImage first turns each source into a
 * disk file in memory, then builds the whole image and writes it in one go, so a cancel during the
 * conversion writes nothing. Failures travel as exceptions up to the action's handler, which
 * passes them to the caller's report functions.
 */
#include "ui/browser/DiskImageCopy.h"

#include "convert/SavePicture.h"
#include "disk/TD64Image.h"
#include "prg/DiskImages.h"
#include "ui/browser/FileOperations.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace velkar {
namespace {

constexpr const char* kCopyCaption = "Copy to disk image...";
constexpr const char* kImageFilter = "D64 disk images (*.d64)";

// The image's name, asked with the save dialog; empty when the user cancelled.
QString AskImageName(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, "Copy to disk image", folder, kImageFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    // The dialog adds the suffix itself, so "party" becomes "party.d64" and the question about
    // replacing is put for that full name.
    dialog.setDefaultSuffix("d64");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

QString CopyToDiskImage(const QStringList& files, const QString& image, QWidget* parent)
{
    std::vector<std::string> sources;
    for (const QString& file : files) sources.push_back(file.toStdString());
    RefuseImageAmongFiles(image.toStdString(), sources);
    QProgressDialog progress("Copying to the disk image...", "Cancel", 0, static_cast<int>(sources.size()), parent);
    progress.setWindowModality(Qt::WindowModal);
    std::vector<TDiskFile> onDisk;
    for (const std::string& source : sources) {
        // setValue on a modal progress dialog also handles waiting events, which is how a click on
        // Cancel is seen by the check after it. With three files it shows 0, 1 and 2 here.
        progress.setValue(static_cast<int>(onDisk.size()));
        if (progress.wasCanceled()) return {};
        onDisk.push_back(DiskFileOf(source, kD64BatchPictureExtension));
    }
    progress.setValue(progress.maximum());
    TDiskImageOptions options;
    // The disk's header is the image's name, as far as 16 characters take it.
    options.diskName = QFileInfo(image).completeBaseName().toStdString();
    // A name such as ".d64" has an empty base name; the default from a fresh TDiskImageOptions is
    // put back then.
    if (options.diskName.empty()) options.diskName = TDiskImageOptions{}.diskName;
    options.imageFile = image.toStdString();
    const std::vector<std::uint8_t> bytes = MakeD64Image(onDisk, options);
    WriteSavedFile(image.toStdString(), bytes, true);
    return QString("%1: %2 files, %3 blocks free")
        .arg(QFileInfo(image).fileName())
        .arg(onDisk.size())
        .arg(BamFreeBlocks(TD64Image(bytes)));
}

void InstallDiskImageCopy(QAbstractItemView& view, std::function<QString(const QModelIndex&)> pathOf,
                          std::function<QString()> currentFolder, TDiskCopyReports reports)
{
    QAbstractItemView* target = &view;
    auto* action = new QAction(kCopyCaption, target);
    action->setObjectName("CopyToDiskImage");
    QObject::connect(action, &QAction::triggered, target, [target, pathOf, currentFolder, reports] {
        const QStringList files = SelectedPaths(*target, pathOf);
        if (files.isEmpty()) return;
        const QString image = AskImageName(target, currentFolder());
        if (image.isEmpty()) return;
        // Exceptions must not leave a slot into Qt's event loop, so both kinds end here.
        // EDiskFileError names the file that failed; for others the image's name is shown.
        try {
            const QString written = CopyToDiskImage(files, image, target);
            if (!written.isEmpty() && reports.done) reports.done(written);
        } catch (const EDiskFileError& error) {
            if (reports.error) reports.error(QString::fromUtf8(error.what()) + "\n" + QString::fromStdString(error.File()));
        } catch (const std::exception& error) {
            if (reports.error) reports.error(QString::fromUtf8(error.what()) + "\n" + image);
        }
    });
    target->addAction(action);
    view.setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace velkar
