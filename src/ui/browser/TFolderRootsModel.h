#pragma once

#include <QAbstractItemModel>
#include <QDir>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

class QFileSystemModel;

namespace velkar {

// The folder tree under several top-level folders at once (for the browser: the file system root
// and the home folder). Each top-level row is one of those folders, and below it the folders of a
// QFileSystemModel of its own, so a folder inside home is shown in both places and each place
// follows the disk on its own. Data, renaming and the lazy loading of folders pass through to those
// models, and their changes come back one to one. The top-level rows cannot be renamed.
class TFolderRootsModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // The entries shown are chosen by filter, as QFileSystemModel::setFilter takes it.
    TFolderRootsModel(const QStringList& rootPaths, QDir::Filters filter, QObject* parent = nullptr);
    ~TFolderRootsModel() override;

    int RootCount() const { return static_cast<int>(m_rootPaths.size()); }
    QString RootPath(int root) const { return m_rootPaths.value(root); }
    QModelIndex SourceIndex(const QModelIndex& index) const;
    QString FilePath(const QModelIndex& index) const;
    // The item of the folder under that top-level row; invalid when the folder does not lie in it.
    QModelIndex IndexUnder(int root, const QString& path) const;
    // The item of the folder under the innermost top-level folder holding it.
    QModelIndex IndexOf(const QString& path) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // A folder of the tree whose rows have been asked for. Its children's items carry it as their
    // internal pointer: it names their top-level folder, so their file system model, and their
    // parent folder there.
    struct TBranch {
        TBranch* parent = nullptr;  // nullptr for a top-level folder
        int root = 0;               // the top-level row it lies under
        QPersistentModelIndex folder;
        std::vector<std::unique_ptr<TBranch>> children;
    };

    QFileSystemModel& Folders(int root) const { return *m_folders[static_cast<std::size_t>(root)]; }
    void ConnectSource(int root);
    void MakeRoots();
    TBranch* BranchOf(const QModelIndex& folderItem) const;
    QModelIndex ItemOf(const TBranch& branch) const;
    int RootOf(const QModelIndex& index) const;  // of a valid index
    TBranch* BranchShowing(const QModelIndex& sourceFolder) const;
    bool IsTopLevel(const QModelIndex& index) const { return index.isValid() && index.internalPointer() == nullptr; }

    void SourceRowsAboutToBeInserted(const QModelIndex& sourceParent, int first, int last);
    void SourceRowsAboutToBeRemoved(int root, const QModelIndex& sourceParent, int first, int last);
    bool RemovesRoot(int root, const QModelIndex& sourceParent, int first, int last) const;
    void FindLostRoots();
    void EndPendingChange(bool inserted);
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void SourceLayoutAboutToBeChanged();
    void SourceLayoutChanged();

    QStringList m_rootPaths;
    std::vector<QFileSystemModel*> m_folders;  // one per top-level folder, children of this model
    // The branches are kept until a source model is reset: items handed out point at them.
    mutable std::vector<std::unique_ptr<TBranch>> m_roots;
    // The branches by their folder's source node. Nodes alive at once have distinct addresses in
    // either model; a removed folder's branch keeps an invalid index and never matches.
    mutable std::unordered_map<const void*, TBranch*> m_branchesByFolder;
    // For each source change begun: whether it was passed on, so that its end is too.
    std::vector<bool> m_pendingChanges;
    // During a source layout change: the persistent items and where their source rows are.
    QModelIndexList m_layoutItems;
    QList<QPersistentModelIndex> m_layoutSources;
};

}  // namespace velkar
