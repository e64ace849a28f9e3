/*
 * Draws file items as the base class would or, in thumbnail style, with an image from the cache as
 * their icon. Painting an item is what requests its thumbnail. Until that is made a blank place is
 * drawn, and nothing here listens for ThumbnailReady, so the view has to be repainted from
 * elsewhere. The cache is held by reference and must outlive the delegate.
 */
#include "ui/browser/TThumbnailDelegate.h"

#include "ui/browser/TThumbnailCache.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

namespace velkar {
namespace {

constexpr int kMargin = 8;
constexpr int kLabelLines = 2;

}  // namespace

TThumbnailDelegate::TThumbnailDelegate(TThumbnailCache& thumbnails, TPathOf pathOf, TIsFolder isFolder, QObject* parent)
    : QStyledItemDelegate(parent), m_thumbnails(thumbnails), m_pathOf(std::move(pathOf)), m_isFolder(std::move(isFolder))
{
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_shown || index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.decorationSize = m_thumbnails.Size();
    if (!m_isFolder(index)) {
        const auto thumbnail = m_thumbnails.Thumbnail(m_pathOf(index));
        if (!thumbnail) {
            // Not made yet: an empty place of the thumbnail's size.
            QPixmap blank(m_thumbnails.Size());
            blank.fill(Qt::transparent);
            item.icon = QIcon(blank);
        } else if (!thumbnail->isNull()) {
            item.icon = QIcon(QPixmap::fromImage(*thumbnail));
        }
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // Drawn through the style directly, since the base paint would run initStyleOption again and
    // bring back the file-type icon.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_shown) return QStyledItemDelegate::sizeHint(option, index);
    const QSize thumbnail = m_thumbnails.Size();
    // The margin counts twice in width but once in height: 80 x 50 with a font height of 15 gives
    // 96 x 88.
    return QSize(thumbnail.width() + 2 * kMargin, thumbnail.height() + kLabelLines * option.fontMetrics.height() + kMargin);
}

}  // namespace velkar
