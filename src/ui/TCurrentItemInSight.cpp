/*
 * Scrolls a tree view to its current item whenever the model inserts rows on that item's path or
 * changes its layout, as long as m_following is set. Follow sets the flag; a click, key press,
 * wheel turn or scroll bar action clears it. The tree needs its model before construction, since
 * the signals are connected to the model it has then.
 */
#include "ui/TCurrentItemInSight.h"

#include <QEvent>
#include <QScrollBar>
#include <QTreeView>

namespace velkar {

TCurrentItemInSight::TCurrentItemInSight(QTreeView& tree) : QObject(&tree), m_tree(tree)
{
    QAbstractItemModel* model = tree.model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &TCurrentItemInSight::RowsArrived);
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
        if (m_following) Reveal();
    });
    // actionTriggered comes from the user's use of the bar, not from setValue, so the scrolling
    // done by Reveal does not end the following.
    for (QScrollBar* bar : {tree.verticalScrollBar(), tree.horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { m_following = false; });
    tree.installEventFilter(this);
    tree.viewport()->installEventFilter(this);
}

void TCurrentItemInSight::Follow()
{
    m_following = true;
    Reveal();
}

void TCurrentItemInSight::Reveal()
{
    const QModelIndex current = m_tree.currentIndex();
    if (current.isValid()) m_tree.scrollTo(current);
}

// Only rows above the current item move it: those of a folder on its way up to the top.
void TCurrentItemInSight::RowsArrived(const QModelIndex& parent)
{
    if (!m_following) return;
    for (QModelIndex item = m_tree.currentIndex(); item.isValid(); item = item.parent())
        if (item.parent() == parent) {
            Reveal();
            return;
        }
}

bool TCurrentItemInSight::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress: m_following = false; break;
    case QEvent::Show:
        if (watched == &m_tree && m_following) Reveal();
        break;
    default: break;
    }
    return false;
}

}  // namespace velkar
