#pragma once

#include <QSortFilterProxyModel>

class QFileSystemModel;

namespace velkar {

class TThumbnailCache;

// The browser's file list over the file system: folders first, then the files sorted by name,
// size, type, modification time or attributes (columns 0..4); in thumbnail style each picture
// file shows its thumbnail in place of its icon once made.
class TDirViewModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    // The sort menu's columns: "Filename" 0, "Size" 1, "Type" 2, "Modified" 3, "Attributes" 4.
    enum TSortKey { kByName, kBySize, kByType, kByModified, kByAttributes };

    TDirViewModel(QFileSystemModel* files, TThumbnailCache* thumbnails, QObject* parent = nullptr);

    QFileSystemModel* Files() const { return m_files; }
    void SetThumbnailsShown(bool shown);
    bool ThumbnailsShown() const { return m_thumbnailsShown; }
    QString FilePath(const QModelIndex& index) const;
    QModelIndex IndexOf(const QString& path) const;

    void SortBy(int key, Qt::SortOrder order);
    int SortKey() const { return m_sortKey; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void ThumbnailReady(const QString& path);

    QFileSystemModel* m_files;
    TThumbnailCache* m_thumbnails;
    bool m_thumbnailsShown = false;
    int m_sortKey = kByName;
};

}  // namespace velkar
