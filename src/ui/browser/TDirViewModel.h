#pragma once

#include <QSortFilterProxyModel>

class QFileSystemModel;

namespace velkar {

// The browser's file list over the file system: folders first, then the files sorted by name,
// size, type, modification time or attributes.
class TDirViewModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    // The sort menu's columns: "Filename" 0, "Size" 1, "Type" 2, "Modified" 3, "Attributes" 4.
    enum TSortKey { kByName, kBySize, kByType, kByModified, kByAttributes };

    explicit TDirViewModel(QFileSystemModel* files, QObject* parent = nullptr);

    QFileSystemModel* Files() const { return m_files; }
    QString FilePath(const QModelIndex& index) const;
    QModelIndex IndexOf(const QString& path) const;

    void SortBy(int key, Qt::SortOrder order);
    int SortKey() const { return m_sortKey; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QFileSystemModel* m_files;
    int m_sortKey = kByName;
};

}  // namespace velkar
