#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace velkar {

class TThumbnailCache;

// Draws the items of the file list; in thumbnail style each file shows its thumbnail in place of
// its icon once made (a file that cannot be made into one keeps its file-type icon). Thumbnails are
// asked for when an item is painted, so only the visible ones are made, and the size of an item is
// the same for all without looking at any file.
class TThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using TPathOf = std::function<QString(const QModelIndex&)>;
    using TIsFolder = std::function<bool(const QModelIndex&)>;

    TThumbnailDelegate(TThumbnailCache& thumbnails, TPathOf pathOf, TIsFolder isFolder, QObject* parent = nullptr);

    void SetThumbnailsShown(bool shown) { m_shown = shown; }
    bool ThumbnailsShown() const { return m_shown; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TThumbnailCache& m_thumbnails;
    TPathOf m_pathOf;
    TIsFolder m_isFolder;
    bool m_shown = false;
};

}  // namespace velkar
