#pragma once

#include <QObject>

class QModelIndex;
class QTreeView;

namespace velkar {

// Keeps a tree view's current item in sight while the rows above it are still coming in: a folder
// tree reads each folder on the way down to the one chosen as it goes, and sorts each, so the
// chosen folder's place keeps moving down for a while after it is chosen, and a tree not shown
// yet has no height to scroll in at all. The view follows its current item from Follow on, when it
// is shown and whenever rows arrive or are sorted above it, until the user clicks, types, turns
// the wheel or scrolls in it.
class TCurrentItemInSight : public QObject {
public:
    explicit TCurrentItemInSight(QTreeView& tree);

    // Scrolls to the current item now, and follows it from here on.
    void Follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reveal();
    void RowsArrived(const QModelIndex& parent);

    QTreeView& m_tree;
    bool m_following = false;
};

}  // namespace velkar
