#pragma once

#include <QWidget>

#include <initializer_list>
#include <vector>

namespace velkar {

// The picture window's status bar: fixed-width panels in groups that stay on one line together
// (a colour text and its swatch), laid out left to right and wrapped onto a further line where the
// window is narrower than the panels, so that no panel is ever cut off.
class TStatusPanels : public QWidget {
    Q_OBJECT

public:
    explicit TStatusPanels(QWidget* parent = nullptr);

    // Adds the panels as one group after the others; they become children of this bar.
    void AddGroup(std::initializer_list<QWidget*> panels);
    // The height the panels need when the bar is this wide.
    int HeightForWidth(int width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TGroup {
        std::vector<QWidget*> panels;
        // Taken from the panels each time: a panel may be widened to hold a longer text.
        int Width() const;
    };

    int LineHeight() const;
    // Places the groups for the width; returns the number of lines they take.
    int PlaceGroups(int width, bool move) const;

    std::vector<TGroup> m_groups;
};

}  // namespace velkar
