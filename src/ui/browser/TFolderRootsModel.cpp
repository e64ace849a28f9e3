/*
 * Joins several file system models into one tree without copying their rows: an item keeps the row
 * and column of its source item, and its internal pointer is the branch of its parent folder, or
 * null for a top-level row. SourceIndex turns an item into its source index, while BranchOf and
 * ItemOf go between a folder's item and its branch. The sources' signals are passed on only for
 * folders that have a branch, so a branch must exist before its rows are shown. Branches are freed
 * only by MakeRoots, which after construction runs inside a model reset, because items handed out
 * hold raw pointers to them.
 */
#include "ui/browser/TFolderRootsModel.h"
#include "ui/browser/DesktopFileIcons.h"

#include <QFileSystemModel>
#include <QTimer>

namespace velkar {
namespace {

// Whether the cleaned absolute path names the folder or lies inside it.
bool LiesIn(const QString& path, const QString& folder)
{
    if (path == folder) return true;
    // The slash keeps a mere name prefix from matching: "/home/media" starts with "/home/me" but
    // not with "/home/me/". A folder such as "/" already ends with one and is not given a second.
    return path.startsWith(folder.endsWith('/') ? folder : folder + '/');
}

}  // namespace

TFolderRootsModel::TFolderRootsModel(const QStringList& rootPaths, QDir::Filters filter, QObject* parent)
    : QAbstractItemModel(parent), m_rootPaths(rootPaths)
{
    for (int root = 0; root < RootCount(); ++root) {
        auto* folders = new QFileSystemModel(this);
        UseDesktopFileIcons(*folders);
        folders->setFilter(filter);
        // A QFileSystemModel is read-only by default, and setData could then rename nothing.
        folders->setReadOnly(false);
        folders->setRootPath(m_rootPaths[root]);
        m_folders.push_back(folders);
        ConnectSource(root);
    }
    // Comes last because it looks up each top-level folder in its model, so all the models must
    // exist and have their root paths set.
    MakeRoots();
}

TFolderRootsModel::~TFolderRootsModel() = default;

// A file system model neither moves rows nor changes columns; these are all its changes.
void TFolderRootsModel::ConnectSource(int root)
{
    QFileSystemModel& folders = Folders(root);
    connect(&folders, &QAbstractItemModel::rowsAboutToBeInserted, this, &TFolderRootsModel::SourceRowsAboutToBeInserted);
    connect(&folders, &QAbstractItemModel::rowsInserted, this, [this] { EndPendingChange(true); });
    connect(&folders, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, root](const QModelIndex& sourceParent, int first, int last) {
                // Removal alone needs to know the root: the rows dropped may lie above the
                // top-level folder, where no branch tells which root is affected.
                SourceRowsAboutToBeRemoved(root, sourceParent, first, last);
            });
    connect(&folders, &QAbstractItemModel::rowsRemoved, this, [this] { EndPendingChange(false); });
    connect(&folders, &QAbstractItemModel::dataChanged, this, &TFolderRootsModel::SourceDataChanged);
    connect(&folders, &QAbstractItemModel::layoutAboutToBeChanged, this, &TFolderRootsModel::SourceLayoutAboutToBeChanged);
    connect(&folders, &QAbstractItemModel::layoutChanged, this, &TFolderRootsModel::SourceLayoutChanged);
    connect(&folders, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&folders, &QAbstractItemModel::modelReset, this, [this] {
        // Runs between the begin and the end of the reset, when views no longer hold on to old
        // items. The branches of all roots are rebuilt, even though only one model was reset.
        MakeRoots();
        endResetModel();
    });
}

void TFolderRootsModel::MakeRoots()
{
    m_roots.clear();
    m_branchesByFolder.clear();
    m_pendingChanges.clear();
    for (int root = 0; root < RootCount(); ++root) {
        auto branch = std::make_unique<TBranch>();
        branch->root = root;
        branch->folder = Folders(root).index(m_rootPaths[root]);
        // A folder its model does not know keeps its top-level row, but with an invalid index and
        // no entry here, so it shows no rows.
        if (branch->folder.isValid()) m_branchesByFolder[branch->folder.internalPointer()] = branch.get();
        m_roots.push_back(std::move(branch));
    }
}

// Mapping -------------------------------------------------------------------------------------------

TFolderRootsModel::TBranch* TFolderRootsModel::BranchOf(const QModelIndex& folderItem) const
{
    if (!folderItem.isValid() || folderItem.column() != 0) return nullptr;
    if (IsTopLevel(folderItem)) return m_roots[static_cast<std::size_t>(folderItem.row())].get();
    // The pointer names the parent's branch, not the item's own. For row 2 below "/home" it is the
    // branch of "/home", and the folder wanted is source row 2 under that.
    auto* parentBranch = static_cast<TBranch*>(folderItem.internalPointer());
    if (!parentBranch->folder.isValid()) return nullptr;
    const QModelIndex folder = Folders(parentBranch->root).index(folderItem.row(), 0, parentBranch->folder);
    if (!folder.isValid()) return nullptr;
    // Children are matched by their persistent index, not by a stored row, since sorting and
    // insertions move rows while a branch stays.
    for (const std::unique_ptr<TBranch>& child : parentBranch->children)
        if (child->folder == folder) return child.get();
    auto child = std::make_unique<TBranch>();
    child->parent = parentBranch;
    child->root = parentBranch->root;
    child->folder = folder;
    // Assignment also replaces an entry left by a removed folder whose node address has since been
    // reused.
    m_branchesByFolder[folder.internalPointer()] = child.get();
    parentBranch->children.push_back(std::move(child));
    return parentBranch->children.back().get();
}

int TFolderRootsModel::RootOf(const QModelIndex& index) const
{
    return IsTopLevel(index) ? index.row() : static_cast<const TBranch*>(index.internalPointer())->root;
}

// The reverse of BranchOf. The row is read from the persistent index at each call, so it is
// current after a sort; a top-level row is simply its root number, which holds even while its
// folder is lost.
QModelIndex TFolderRootsModel::ItemOf(const TBranch& branch) const
{
    if (branch.parent == nullptr) return createIndex(branch.root, 0, nullptr);
    if (!branch.folder.isValid()) return {};
    return createIndex(branch.folder.row(), 0, branch.parent);
}

// The branch of a source folder whose rows the tree has asked for; the tree knows nothing of the
// others (nor of the folders a model holds outside its top-level folder), so their changes need
// no word.
TFolderRootsModel::TBranch* TFolderRootsModel::BranchShowing(const QModelIndex& sourceFolder) const
{
    if (!sourceFolder.isValid()) return nullptr;
    const auto found = m_branchesByFolder.find(sourceFolder.internalPointer());
    // The address alone is not proof: a new node may sit where a removed one was. The old branch's
    // index is invalid by then and differs from sourceFolder.
    if (found == m_branchesByFolder.end() || found->second->folder != sourceFolder) return nullptr;
    return found->second;
}

QModelIndex TFolderRootsModel::SourceIndex(const QModelIndex& index) const
{
    if (!index.isValid()) return {};
    if (IsTopLevel(index)) {
        const QModelIndex folder = m_roots[static_cast<std::size_t>(index.row())]->folder;
        // The other columns of a top-level row describe the folder itself, so they are taken from
        // its siblings in the source.
        return folder.isValid() ? folder.siblingAtColumn(index.column()) : QModelIndex();
    }
    const auto* branch = static_cast<const TBranch*>(index.internalPointer());
    if (!branch->folder.isValid()) return {};
    return Folders(branch->root).index(index.row(), index.column(), branch->folder);
}

QString TFolderRootsModel::FilePath(const QModelIndex& index) const
{
    const QModelIndex source = SourceIndex(index);
    return source.isValid() ? Folders(RootOf(index)).filePath(source) : QString();
}

// Climbs from the folder to the top-level one in the source, noting rows, then walks down the same
// rows in the tree. For "/home/me/a/b" under "/home/me" it notes the row of b, then of a, and
// descends in reverse. The top-level folder itself gives no rows and yields the top-level item.
QModelIndex TFolderRootsModel::IndexUnder(int root, const QString& path) const
{
    if (root < 0 || root >= RootCount() || !LiesIn(QDir::cleanPath(path), QDir::cleanPath(RootPath(root)))) return {};
    const QModelIndex top = m_roots[static_cast<std::size_t>(root)]->folder;
    std::vector<int> rows;
    QModelIndex at = Folders(root).index(path);
    while (at.isValid() && at != top) {
        rows.push_back(at.row());
        at = at.parent();
    }
    // The climb ran out without meeting the top-level folder: the model does not know the path, or
    // has lost that folder for now.
    if (!at.isValid()) return {};
    QModelIndex item = index(root, 0);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) item = index(*row, 0, item);
    return item;
}

// The longest root path wins. With "/" and "/home/me", the folder "/home/me/x" lies in both, and
// length 8 beats 1, so it is found under home. Between equal lengths the first root stays.
QModelIndex TFolderRootsModel::IndexOf(const QString& path) const
{
    QModelIndex best;
    qsizetype bestLength = -1;
    for (int root = 0; root < RootCount(); ++root) {
        const QModelIndex item = IndexUnder(root, path);
        if (item.isValid() && RootPath(root).size() > bestLength) {
            best = item;
            bestLength = RootPath(root).size();
        }
    }
    return best;
}

// The model --------------------------------------------------------------------------------------------

QModelIndex TFolderRootsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount(parent)) return {};
    if (!parent.isValid()) return row < RootCount() ? createIndex(row, column, nullptr) : QModelIndex();
    TBranch* branch = BranchOf(parent);
    // BranchOf gives null for any column but the first, so only items of column 0 have children.
    if (branch == nullptr || row >= rowCount(parent)) return {};
    return createIndex(row, column, branch);
}

QModelIndex TFolderRootsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || IsTopLevel(child)) return {};
    return ItemOf(*static_cast<const TBranch*>(child.internalPointer()));
}

// Asking for a folder's rows makes its branch, so that the rows it gains later are announced.
int TFolderRootsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) return RootCount();
    const TBranch* branch = BranchOf(parent);
    return branch != nullptr && branch->folder.isValid() ? Folders(branch->root).rowCount(branch->folder) : 0;
}

int TFolderRootsModel::columnCount(const QModelIndex& parent) const
{
    // The top level takes its columns from the first model; all the models are of the same class,
    // so their columns agree.
    if (!parent.isValid()) return m_folders.empty() ? 0 : m_folders.front()->columnCount();
    const QModelIndex source = SourceIndex(parent);
    return source.isValid() ? source.model()->columnCount(source) : 0;
}

bool TFolderRootsModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid()) return RootCount() > 0;
    const TBranch* branch = BranchOf(parent);
    // The source is asked instead of testing rowCount, which can be 0 for a folder not yet read;
    // the view would then offer no way to expand it.
    return branch != nullptr && branch->folder.isValid() && Folders(branch->root).hasChildren(branch->folder);
}

bool TFolderRootsModel::canFetchMore(const QModelIndex& parent) const
{
    // The invalid parent has no branch and gives false: the top-level rows are fixed at
    // construction.
    const TBranch* branch = BranchOf(parent);
    return branch != nullptr && branch->folder.isValid() && Folders(branch->root).canFetchMore(branch->folder);
}

void TFolderRootsModel::fetchMore(const QModelIndex& parent)
{
    // The rows arrive later through the source's insertion signals. BranchOf has made the branch
    // by then, so they are passed on.
    if (const TBranch* branch = BranchOf(parent); branch != nullptr && branch->folder.isValid())
        Folders(branch->root).fetchMore(branch->folder);
}

QVariant TFolderRootsModel::data(const QModelIndex& index, int role) const
{
    // A top-level folder shows its whole path: the home folder's name alone would not say where it is.
    if (IsTopLevel(index) && index.column() == 0 && role == Qt::DisplayRole) return RootPath(index.row());
    const QModelIndex source = SourceIndex(index);
    return source.isValid() ? source.data(role) : QVariant();
}

bool TFolderRootsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (IsTopLevel(index)) return false;
    const QModelIndex source = SourceIndex(index);
    // Nothing is emitted here; the source's own signals bring the change back to the tree.
    return source.isValid() && Folders(RootOf(index)).setData(source, value, role);
}

Qt::ItemFlags TFolderRootsModel::flags(const QModelIndex& index) const
{
    const QModelIndex source = SourceIndex(index);
    // A top-level row whose folder is lost stays in place but can be neither selected nor opened.
    if (!source.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = source.flags();
    if (IsTopLevel(index)) flags &= ~Qt::ItemIsEditable;
    return flags;
}

QVariant TFolderRootsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_folders.empty() ? QVariant() : m_folders.front()->headerData(section, orientation, role);
}

// The source's changes -----------------------------------------------------------------------------------

void TFolderRootsModel::SourceRowsAboutToBeInserted(const QModelIndex& sourceParent, int first, int last)
{
    const TBranch* branch = BranchShowing(sourceParent);
    if (branch != nullptr) beginInsertRows(ItemOf(*branch), first, last);
    // Recorded even when the change is not passed on, because the source's end signal carries no
    // such word and EndPendingChange must find one entry for each begin.
    m_pendingChanges.push_back(branch != nullptr);
}

void TFolderRootsModel::SourceRowsAboutToBeRemoved(int root, const QModelIndex& sourceParent, int first, int last)
{
    if (const TBranch* branch = BranchShowing(sourceParent)) {
        beginRemoveRows(ItemOf(*branch), first, last);
        m_pendingChanges.push_back(true);
        return;
    }
    // Checked second, because the top-level folder's parent lies outside the tree and so never has
    // a branch.
    if (RemovesRoot(root, sourceParent, first, last)) {
        // The model drops the top-level folder itself (it rebuilds its nodes now and then): the
        // tree loses that folder's rows until the model has it again.
        QTimer::singleShot(0, this, &TFolderRootsModel::FindLostRoots);
        const QModelIndex top = index(root, 0);
        // Counted now, while the source still holds the folder; once it is gone the persistent
        // index is invalid and the count is 0. With 4 rows loaded, the tree announces 0 to 3,
        // whatever rows the source itself removes. An empty range must not be announced.
        if (const int rows = rowCount(top); rows > 0) {
            beginRemoveRows(top, 0, rows - 1);
            m_pendingChanges.push_back(true);
            return;
        }
    }
    m_pendingChanges.push_back(false);
}

// Whether the rows first..last under sourceParent of the root's model are its top-level folder or
// hold it.
bool TFolderRootsModel::RemovesRoot(int root, const QModelIndex& sourceParent, int first, int last) const
{
    // Climbs because an ancestor may be what goes: for "/home/me", removing the row of "home"
    // matches at the second step.
    for (QModelIndex at = m_roots[static_cast<std::size_t>(root)]->folder; at.isValid(); at = at.parent())
        if (at.parent() == sourceParent && at.row() >= first && at.row() <= last) return true;
    return false;
}

// Takes back each top-level folder the model dropped, once the model holds it again.
void TFolderRootsModel::FindLostRoots()
{
    for (const std::unique_ptr<TBranch>& root : m_roots) {
        if (root->folder.isValid()) continue;
        const QModelIndex folder = Folders(root->root).index(m_rootPaths[root->root]);
        // Still missing: the row stays empty and is tried again when this is next called.
        if (!folder.isValid()) continue;
        const QModelIndex top = index(root->root, 0);
        const int rows = Folders(root->root).rowCount(folder);
        if (rows > 0) beginInsertRows(top, 0, rows - 1);
        // Set between begin and end, since it is what makes rowCount jump from 0 to rows. Set
        // earlier, views would see the rows before they were announced.
        root->folder = folder;
        m_branchesByFolder[folder.internalPointer()] = root.get();
        if (rows > 0) endInsertRows();
        // The top-level row's own data and flags came back with the folder, not just the rows
        // below it.
        emit dataChanged(top, top.siblingAtColumn(columnCount() - 1));
    }
}

void TFolderRootsModel::EndPendingChange(bool inserted)
{
    // A reset in between clears the list, and the end that follows then has nothing to close.
    if (m_pendingChanges.empty()) return;
    const bool passedOn = m_pendingChanges.back();
    m_pendingChanges.pop_back();
    if (!passedOn) return;
    if (inserted)
        endInsertRows();
    else
        endRemoveRows();
}

void TFolderRootsModel::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    const QModelIndex sourceParent = topLeft.parent();
    if (TBranch* branch = BranchShowing(sourceParent))
        emit dataChanged(createIndex(topLeft.row(), topLeft.column(), branch),
                         createIndex(bottomRight.row(), bottomRight.column(), branch), roles);
    // A top-level folder's source parent has no branch, so its changes are looked for separately
    // and sent to its top-level row.
    for (const std::unique_ptr<TBranch>& root : m_roots) {
        const QModelIndex folder = root->folder;
        // The model is compared as well, because invalid parents are equal whichever model they
        // come from, and a change in one model would otherwise reach another root's row.
        const bool changed = folder.isValid() && folder.model() == topLeft.model() && folder.parent() == sourceParent &&
                             folder.row() >= topLeft.row() && folder.row() <= bottomRight.row();
        if (changed)
            emit dataChanged(index(root->root, topLeft.column()), index(root->root, bottomRight.column()), roles);
    }
}

// A source sorts a folder's rows in place: every item keeps its parent's branch and follows its
// source row; the top-level rows never move.
void TFolderRootsModel::SourceLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged();
    // Taken after the signal, so that persistent items views create in answer to it are included.
    m_layoutItems = persistentIndexList();
    m_layoutSources.clear();
    // Persistent source indexes are moved by the source as it sorts, so they later tell where each
    // item went. Items of the other models are listed too and come back with their rows unchanged.
    for (const QModelIndex& item : m_layoutItems) m_layoutSources << QPersistentModelIndex(SourceIndex(item));
}

void TFolderRootsModel::SourceLayoutChanged()
{
    QModelIndexList moved;
    for (qsizetype i = 0; i < m_layoutItems.size(); ++i) {
        const QModelIndex& item = m_layoutItems[i];
        const QPersistentModelIndex& source = m_layoutSources[i];
        if (IsTopLevel(item))
            moved << item;
        else if (source.isValid())
            moved << createIndex(source.row(), source.column(), item.internalPointer());
        else
            moved << QModelIndex();
    }
    // Pairs old and new by position, which is why the loop adds exactly one entry for each item.
    // It must precede layoutChanged, on which views read their persistent items again.
    changePersistentIndexList(m_layoutItems, moved);
    m_layoutItems.clear();
    m_layoutSources.clear();
    emit layoutChanged();
}

}  // namespace velkar
