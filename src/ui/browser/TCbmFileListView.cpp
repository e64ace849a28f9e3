#include "ui/browser/TCbmFileListView.h"

#include "disk/CbmNameText.h"
#include "ui/C64FontNames.h"
#include "ui/QtBitmap.h"
#include "ui/browser/C64Icons.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QPixmap>
#include <QStackedLayout>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>

namespace velkar {
namespace {

constexpr int kEntryRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;  // the name without its padding, for the icon styles
constexpr int kFontPixelSize = 11;
// The widest C64 name: 16 bytes, one glyph each; both C64 fonts are monospaced.
constexpr int kNameGlyphs = 16;
constexpr int kGridMargin = 8;     // between neighbouring icons
constexpr int kIconTextGap = 4;    // between a small icon and its name

// One icon holding both sizes, so that either view style finds its own.
QIcon IconOf(const QImage& large, const QImage& small)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(large));
    icon.addPixmap(QPixmap::fromImage(small));
    return icon;
}

// Every byte of a C64 name is one glyph of the directory font, at its own code point in the
// upper-case set and above kLowerCaseSetBase in the lower/upper-case set.
QString NameText(std::string_view name, const TCbmDirEntry& entry)
{
    const TShownCbmName shown = ShownCbmName(name, entry.geosFileType != 0);
    if (shown.charset == TCbmCharset::UpperCaseGraphics) return QString::fromLatin1(shown.codes);
    QString text;
    for (const char c : shown.codes) text += QChar(static_cast<char16_t>(kLowerCaseSetBase + static_cast<unsigned char>(c)));
    return text;
}

QString CellText(const TCbmDirEntry& entry, TCbmColumn column)
{
    if (column == TCbmColumn::FileName) return NameText(entry.caption, entry);
    return QString::fromLatin1(entry.CellText(column));
}

// Under or beside an icon the name stands without the 0xA0 bytes that pad it to 16, so that it is
// centred under its icon.
class TUnpaddedNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = index.data(kNameRole).toString();
    }
};

}  // namespace

TCbmFileListView::TCbmFileListView(QWidget* parent) : QWidget(parent)
{
    setObjectName("CbmView");
    m_views = new QStackedLayout(this);
    m_views->setContentsMargins(0, 0, 0, 0);
    BuildReport();
    BuildIconList();
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_iconList)})
        connect(view, &QAbstractItemView::doubleClicked, this, &TCbmFileListView::ItemDoubleClicked);
    // The icon view works on the report's selection, so this reports the current item of either.
    connect(m_report, &QTreeWidget::currentItemChanged, this, &TCbmFileListView::CurrentItemChanged);
    SetDirectoryFont(true);
    SetListStyle(TListStyle::Report);
}

void TCbmFileListView::BuildReport()
{
    m_report = new QTreeWidget(this);
    m_report->setObjectName("CbmViewReport");
    m_report->setRootIsDecorated(false);
    m_report->setUniformRowHeights(true);
    m_report->setSelectionMode(QAbstractItemView::SingleSelection);
    m_report->setIconSize(QSize(kC64SmallIconSize, kC64SmallIconSize));
    QStringList titles;
    for (const char* title : kCbmColumnTitles) titles << title;
    m_report->setHeaderLabels(titles);
    QHeaderView* header = m_report->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(header, &QHeaderView::sectionClicked, this, &TCbmFileListView::ColumnClick);
    m_views->addWidget(m_report);
}

void TCbmFileListView::BuildIconList()
{
    m_iconList = new QListView(this);
    m_iconList->setObjectName("CbmViewIcons");
    m_iconList->setModel(m_report->model());
    m_iconList->setSelectionModel(m_report->selectionModel());
    m_iconList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_iconList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_iconList->setResizeMode(QListView::Adjust);
    m_iconList->setItemDelegate(new TUnpaddedNameDelegate(m_iconList));
    m_views->addWidget(m_iconList);
}

void TCbmFileListView::ReadDirectory()
{
    if (!QFileInfo::exists(m_d64Name)) return;
    m_report->clear();
    m_icons.assign(1, IconOf(LargeC64Icon(), SmallC64Icon()));
    m_image = TD64Image::FromFile(m_d64Name.toStdString());
    m_directory = velkar::ReadDirectory(m_image);
    for (const TGeosIcon& icon : m_directory.icons)
        m_icons.push_back(IconOf(ImageCopyOf(icon.large), ImageCopyOf(icon.small)));
    m_order.resize(m_directory.entries.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    FillItems();
}

void TCbmFileListView::FillItems()
{
    m_report->clear();
    for (int index : m_order) m_report->addTopLevelItem(MakeItem(m_directory.entries[static_cast<std::size_t>(index)], index));
}

QTreeWidgetItem* TCbmFileListView::MakeItem(const TCbmDirEntry& entry, int entryIndex) const
{
    auto* item = new QTreeWidgetItem;
    for (int column = 0; column < kCbmColumnCount; ++column)
        item->setText(column, CellText(entry, static_cast<TCbmColumn>(column)));
    item->setData(0, kEntryRole, entryIndex);
    item->setData(0, kNameRole, NameText(UnpaddedCbmName(entry.caption), entry));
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

const TCbmDirEntry* TCbmFileListView::SelectedEntry() const { return EntryOf(m_report->currentItem()); }

std::vector<std::uint8_t> TCbmFileListView::ExtractFile(std::string_view name) const
{
    const TCbmDirEntry* found = nullptr;
    for (int row = 0; row < m_report->topLevelItemCount(); ++row) {
        const TCbmDirEntry* entry = EntryOf(m_report->topLevelItem(row));
        if (entry != nullptr && entry->caption == name) found = entry;
    }
    if (found == nullptr) return {};
    return ExtractEntry(m_image, *found);
}

void TCbmFileListView::SetDirectoryFont(bool directoryCharset)
{
    QFont listFont(directoryCharset ? kDirectoryFontFamily : kOutlineFontFamily);
    listFont.setPixelSize(kFontPixelSize);
    // Both views take the font from here.
    setFont(listFont);
    LayOutIconList();
}

void TCbmFileListView::SetListStyle(TListStyle style)
{
    m_style = style;
    if (style == TListStyle::Report) {
        m_views->setCurrentWidget(m_report);
        return;
    }
    // The view mode comes first: it resets the flow, wrapping and movement to its own defaults.
    const bool icons = style == TListStyle::Icons;
    m_iconList->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    m_iconList->setMovement(QListView::Static);
    m_iconList->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_iconList->setFlow(style == TListStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
    m_iconList->setWrapping(true);
    m_iconList->setIconSize(icons ? QSize(kC64IconWidth, kC64IconHeight) : QSize(kC64SmallIconSize, kC64SmallIconSize));
    LayOutIconList();
    m_views->setCurrentWidget(m_iconList);
}

// The grid of the icon styles holds the widest name in the font shown: under a large icon, or
// beside a small one. The list finds its columns' widths from its items.
void TCbmFileListView::LayOutIconList()
{
    const QFontMetrics metrics(font());
    const int nameWidth = metrics.horizontalAdvance(QString(kNameGlyphs, QChar('M')));
    if (m_style == TListStyle::Icons)
        m_iconList->setGridSize(QSize(std::max(nameWidth, kC64IconWidth) + kGridMargin,
                                      kC64IconHeight + metrics.height() + kGridMargin));
    else if (m_style == TListStyle::SmallIcons)
        m_iconList->setGridSize(QSize(kC64SmallIconSize + kIconTextGap + nameWidth + kGridMargin,
                                      std::max(kC64SmallIconSize, metrics.height()) + kIconTextGap));
    else
        m_iconList->setGridSize(QSize());
}

QAbstractItemView* TCbmFileListView::ShownView() const
{
    if (m_style == TListStyle::Report) return m_report;
    return m_iconList;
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
    m_report->header()->setSortIndicator(column, m_sort.direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace velkar
