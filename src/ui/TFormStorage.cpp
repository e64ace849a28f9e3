/*
 * Stores a window's placement and a list of control values in one settings section and puts them
 * back. Callers first register values as read/write pairs, then Save or Restore walks that list in
 * the order of registration, after the optional placement. A top-level window is placed at once,
 * while an MDI child gets a helper object that waits for its first show inside the area.
 */
#include "ui/TFormStorage.h"

#include "core/NumberText.h"
#include "core/TIniFile.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QMdiSubWindow>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace velkar {
namespace {

// The window states as they are stored (the numbers of the old show commands).
constexpr int kShowNormal = 1;
// Written for a minimised window, but RestorePlacement compares with kShowMaximized alone, so such
// a window comes back at its normal place.
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

// Right and bottom are the exclusive edges, left + width and top + height, one more than
// QRect::right() and bottom(). A 300 x 200 window at 10,20 gives "10,20,310,220", and ParseRect
// subtracts the same way to get 300 x 200 back.
std::string RectText(const QRect& r)
{
    return std::to_string(r.left()) + "," + std::to_string(r.top()) + "," + std::to_string(r.left() + r.width()) + "," +
           std::to_string(r.top() + r.height());
}

// "left,top,right,bottom"; nothing for any other text.
std::optional<QRect> ParseRect(const std::string& text)
{
    const QStringList parts = QString::fromStdString(text).split(',');
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const auto value = TryStrToInt(parts[i].trimmed().toStdString());
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    // Empty or inverted rectangles count as no stored place, so a returned rectangle is at least 1
    // x 1.
    if (values[2] <= values[0] || values[3] <= values[1]) return std::nullopt;
    return QRect(values[0], values[1], values[2] - values[0], values[3] - values[1]);
}

// A child window of an MDI area learns where it may lie only once it is shown in the area: until
// then its placement waits here, and is then put where the area can show it.
class TPlacementOnShow : public QObject {
public:
    TPlacementOnShow(QMdiSubWindow& window, std::optional<QRect> rect, bool maximised)
        : QObject(&window), m_window(window), m_rect(rect), m_maximised(maximised)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && m_window.mdiArea() != nullptr) {
            // Removed before the window is touched, so that a further show event cannot apply the
            // placement a second time.
            m_window.removeEventFilter(this);
            // The geometry is set before maximising, so that restoring the window down later leads
            // back to the stored place.
            if (m_rect) m_window.setGeometry(KeptInside(*m_rect, MdiAreaReach(m_window)));
            if (m_maximised) m_window.showMaximized();
            deleteLater();
        }
        // The event is only observed; returning false lets the window handle its own show.
        return false;
    }

private:
    QMdiSubWindow& m_window;
    std::optional<QRect> m_rect;
    bool m_maximised;
};

}  // namespace

TFormStorage::TFormStorage(std::filesystem::path iniFile, std::string section)
    : m_iniFile(std::move(iniFile)), m_section(std::move(section))
{
}

// The lambdas keep the bare pointer, so the action must outlive any call of Save or Restore.
void TFormStorage::AddChecked(const std::string& key, QAction* action)
{
    AddValue(
        key, [action] { return QString(action->isChecked() ? "1" : "0"); },
        [action](const QString& text) { action->setChecked(StrToIntDef(text.toStdString(), 0) != 0); });
}

void TFormStorage::AddText(const std::string& key, QComboBox* box)
{
    AddValue(
        key, [box] { return box->currentText(); },
        [box](const QString& text) {
            // A text that is no longer among the items leaves a fixed list as it is; an editable
            // box takes it as typed text.
            const int index = box->findText(text);
            if (index >= 0)
                box->setCurrentIndex(index);
            else if (box->isEditable())
                box->setEditText(text);
        });
}

void TFormStorage::AddValue(const std::string& key, std::function<QString()> read,
                            std::function<void(const QString&)> write)
{
    m_values.push_back(TStoredValue{key, std::move(read), std::move(write)});
}

void TFormStorage::Save(const QWidget* window) const
{
    TIniFile ini(m_iniFile);
    if (window != nullptr) SavePlacement(ini, *window);
    for (const TStoredValue& value : m_values) ini.WriteString(m_section, value.key, value.read().toStdString());
    ini.UpdateFile();
}

void TFormStorage::Restore(QWidget* window) const
{
    const TIniFile ini(m_iniFile);
    if (window != nullptr) RestorePlacement(ini, *window);
    for (const TStoredValue& value : m_values)
        if (ini.ValueExists(m_section, value.key))
            value.write(QString::fromStdString(ini.ReadString(m_section, value.key, "")));
}

void TFormStorage::SavePlacement(TIniFile& ini, const QWidget& window) const
{
    const int showCmd = window.isMaximized() ? kShowMaximized : window.isMinimized() ? kShowMinimized : kShowNormal;
    ini.WriteInteger(m_section, "Flags", 0);
    ini.WriteInteger(m_section, "ShowCmd", showCmd);
    ini.WriteInteger(m_section, "PixelsPerInch", window.logicalDpiX());
    ini.WriteString(m_section, "MinMaxPos", "-1,-1,-1,-1");
    // For a maximised or minimised window the normal geometry is the place it returns to; the
    // current geometry stands in where that is not valid.
    ini.WriteString(m_section, "NormPos", RectText(window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry()));
}

// The stored place, kept on the visible screen (or, for a child window, inside its MDI area).
void TFormStorage::RestorePlacement(const TIniFile& ini, QWidget& window) const
{
    const auto rect = ParseRect(ini.ReadString(m_section, "NormPos", ""));
    const bool maximised = ini.ReadInteger(m_section, "ShowCmd", kShowNormal) == kShowMaximized;
    if (auto* child = qobject_cast<QMdiSubWindow*>(&window)) {
        // The child owns the helper as its QObject parent, so it is freed with the window even if
        // that is never shown.
        if (rect || maximised) new TPlacementOnShow(*child, rect, maximised);
        return;
    }
    if (rect) window.setGeometry(KeptInside(*rect, VisibleScreenArea(*rect)));
    if (maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace velkar
