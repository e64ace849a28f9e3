#include "ui/image/TStatusPanels.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr int kPanelGap = 2;
constexpr int kLinePadding = 3;

}  // namespace

TStatusPanels::TStatusPanels(QWidget* parent) : QWidget(parent)
{
    // The monitor's edge pieces run on under the bar; the bar hides them.
    setAutoFillBackground(true);
}

void TStatusPanels::AddGroup(std::initializer_list<QWidget*> panels)
{
    TGroup group;
    for (QWidget* panel : panels) {
        panel->setParent(this);
        group.panels.push_back(panel);
    }
    m_groups.push_back(std::move(group));
}

int TStatusPanels::TGroup::Width() const
{
    int width = 0;
    for (const QWidget* panel : panels) width += panel->width() + kPanelGap;
    return width;
}

int TStatusPanels::LineHeight() const
{
    int height = 0;
    for (const TGroup& group : m_groups)
        for (const QWidget* panel : group.panels) height = std::max(height, panel->sizeHint().height());
    return height + kLinePadding;
}

int TStatusPanels::HeightForWidth(int width) const
{
    return PlaceGroups(width, false) * LineHeight();
}

int TStatusPanels::PlaceGroups(int width, bool move) const
{
    const int lineHeight = LineHeight();
    int lines = m_groups.empty() ? 0 : 1;
    int x = 0;
    for (const TGroup& group : m_groups) {
        // A group that does not fit starts a new line, unless it is the first on its line.
        if (x > 0 && x + group.Width() > width) {
            ++lines;
            x = 0;
        }
        for (QWidget* panel : group.panels) {
            if (move) panel->setGeometry(x, (lines - 1) * lineHeight + 1, panel->width(), lineHeight - kLinePadding);
            x += panel->width() + kPanelGap;
        }
    }
    return lines;
}

void TStatusPanels::resizeEvent(QResizeEvent*)
{
    PlaceGroups(width(), true);
}

}  // namespace velkar
