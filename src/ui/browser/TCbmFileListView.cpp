#include "ui/browser/TCbmFileListView.h"

#include "ui/C64FontNames.h"
#include "ui/QtBitmap.h"
#include "ui/browser/C64Icons.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPixmap>

#include <algorithm>
#include <numeric>

namespace velkar {
namespace {

constexpr int kEntryRole = Qt::UserRole;
constexpr int kFontPixelSize = 11;

// One icon holding both sizes, so that either view style finds its own.
QIcon IconOf(const QImage& large, const QImage& small)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(large));
    icon.addPixmap(QPixmap::fromImage(small));
    return icon;
}

QString CellText(const TCbmDirEntry& entry, TCbmColumn column)
{
    // Every byte of a C64 name is one glyph of the directory font, at its own code point.
    return QString::fromLatin1(entry.CellText(column));
}

}  // namespace

TCbmFileListView::TCbmFileListView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("CbmView");
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList titles;
    for (const char* title : kCbmColumnTitles) titles << title;
    setHeaderLabels(titles);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(header(), &QHeaderView::sectionClicked, this, &TCbmFileListView::ColumnClick);
    SetDirectoryFont(true);
    SetListStyle(TListStyle::Report);
}

void TCbmFileListView::ReadDirectory()
{
    if (!QFileInfo::exists(m_d64Name)) return;
    clear();
    m_icons.assign(1, IconOf(LargeC64Icon(), SmallC64Icon()));
    m_image = TD64Image::FromFile(m_d64Name.toStdString());
    m_directory = velkar::ReadDirectory(m_image);
    for (const TGeosIcon& icon : m_directory.icons)
        m_icons.push_back(IconOf(WrapBitmap(icon.large).copy(), WrapBitmap(icon.small).copy()));
    m_order.resize(m_directory.entries.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    FillItems();
}

void TCbmFileListView::FillItems()
{
    clear();
    for (int index : m_order) addTopLevelItem(MakeItem(m_directory.entries[static_cast<std::size_t>(index)], index));
}

QTreeWidgetItem* TCbmFileListView::MakeItem(const TCbmDirEntry& entry, int entryIndex) const
{
    auto* item = new QTreeWidgetItem;
    for (int column = 0; column < kCbmColumnCount; ++column)
        item->setText(column, CellText(entry, static_cast<TCbmColumn>(column)));
    item->setData(0, kEntryRole, entryIndex);
    const auto image = static_cast<std::size_t>(entry.imageIndex);
    item->setIcon(0, image < m_icons.size() ? m_icons[image] : m_icons.front());
    return item;
}

const TCbmDirEntry* TCbmFileListView::EntryOf(const QTreeWidgetItem* item) const
{
    if (item == nullptr) return nullptr;
    const int index = item->data(0, kEntryRole).toInt();
    if (index < 0 || static_cast<std::size_t>(index) >= m_directory.entries.size()) return nullptr;
    return &m_directory.entries[static_cast<std::size_t>(index)];
}

const TCbmDirEntry* TCbmFileListView::SelectedEntry() const { return EntryOf(currentItem()); }

std::vector<std::uint8_t> TCbmFileListView::ExtractFile(std::string_view name) const
{
    const TCbmDirEntry* found = nullptr;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const TCbmDirEntry* entry = EntryOf(topLevelItem(row));
        if (entry != nullptr && entry->caption == name) found = entry;
    }
    if (found == nullptr) return {};
    return ExtractEntry(m_image, *found);
}

void TCbmFileListView::SetDirectoryFont(bool directoryCharset)
{
    QFont listFont(directoryCharset ? kDirectoryFontFamily : kOutlineFontFamily);
    listFont.setPixelSize(kFontPixelSize);
    setFont(listFont);
}

void TCbmFileListView::SetListStyle(TListStyle style)
{
    m_style = style;
    const bool report = style == TListStyle::Report;
    for (int column = 1; column < kCbmColumnCount; ++column) setColumnHidden(column, !report);
    setHeaderHidden(!report);
    if (style == TListStyle::Icons)
        setIconSize(QSize(kC64IconWidth, kC64IconHeight));
    else
        setIconSize(QSize(kC64SmallIconSize, kC64SmallIconSize));
}

void TCbmFileListView::ColumnClick(int column)
{
    if (column < 0 || column >= kCbmColumnCount) return;
    m_sort.ColumnClick(static_cast<TCbmColumn>(column));
    std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) {
        return CompareCbmEntries(m_directory.entries[static_cast<std::size_t>(a)],
                                 m_directory.entries[static_cast<std::size_t>(b)], m_sort.column, m_sort.direction) < 0;
    });
    FillItems();
    header()->setSortIndicator(column, m_sort.direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace velkar
