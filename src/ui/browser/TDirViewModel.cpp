#include "ui/browser/TDirViewModel.h"

#include <QDateTime>
#include <QFileSystemModel>

namespace velkar {
namespace {

// The file's attributes as the list shows them: d (folder), r, w, x for the user, h (hidden).
QString AttributeText(const QFileInfo& info)
{
    QString text;
    text += info.isDir() ? 'd' : '-';
    text += info.isReadable() ? 'r' : '-';
    text += info.isWritable() ? 'w' : '-';
    text += info.isExecutable() ? 'x' : '-';
    text += info.isHidden() ? 'h' : '-';
    return text;
}

}  // namespace

TDirViewModel::TDirViewModel(QFileSystemModel* files, QObject* parent) : QSortFilterProxyModel(parent), m_files(files)
{
    setSourceModel(files);
}

QString TDirViewModel::FilePath(const QModelIndex& index) const { return m_files->filePath(mapToSource(index)); }

QModelIndex TDirViewModel::IndexOf(const QString& path) const { return mapFromSource(m_files->index(path)); }

void TDirViewModel::SortBy(int key, Qt::SortOrder order)
{
    m_sortKey = key;
    // The file system model has no attributes column: every key sorts the rows of column 0.
    invalidate();
    sort(0, order);
}

bool TDirViewModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QFileInfo a = m_files->fileInfo(left.siblingAtColumn(0));
    const QFileInfo b = m_files->fileInfo(right.siblingAtColumn(0));
    // Folders come first whatever the order; sortOrder() flips the result, so flip it back here.
    if (a.isDir() != b.isDir()) return (sortOrder() == Qt::AscendingOrder) == a.isDir();
    switch (m_sortKey) {
    case kBySize:
        if (a.size() != b.size()) return a.size() < b.size();
        break;
    case kByType: {
        const int byType = QString::compare(a.suffix(), b.suffix(), Qt::CaseInsensitive);
        if (byType != 0) return byType < 0;
        break;
    }
    case kByModified:
        if (a.lastModified() != b.lastModified()) return a.lastModified() < b.lastModified();
        break;
    case kByAttributes: {
        const int byAttributes = AttributeText(a).compare(AttributeText(b));
        if (byAttributes != 0) return byAttributes < 0;
        break;
    }
    default:
        break;
    }
    return QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive) < 0;
}

}  // namespace velkar
