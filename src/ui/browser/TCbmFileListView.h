#pragma once

#include "disk/CbmListSort.h"
#include "disk/TCbmDirectory.h"
#include "disk/TD64Image.h"

#include <QTreeWidget>
#include <QWidget>

#include <cstdint>
#include <string_view>
#include <vector>

class QAbstractItemView;
class QListView;
class QStackedLayout;

namespace velkar {

// How a list shows its items: big icons, small icons, a list of names, or the full report.
enum class TListStyle { Icons, SmallIcons, List, Report };

// The directory of a D64 image as a list: the eleven columns of each listed file, the C64 names in
// the directory font, the generic C64 icon or each GEOS file's own icon, sorting by a click on a
// column. It reads the image once when listing; extraction works on that copy. The image is only
// ever read.
//
// The report holds the items; in the other styles an icon view shows the same items, in the same
// order and with the same selection, as icons with the names under them, small icons with the
// names beside them flowing in rows, or a list flowing in columns.
class TCbmFileListView : public QWidget {
    Q_OBJECT

public:
    explicit TCbmFileListView(QWidget* parent = nullptr);

    const QString& D64Name() const { return m_d64Name; }
    void SetD64Name(const QString& name) { m_d64Name = name; }
    // The header's fields as stored.
    const std::string& DiskName() const { return m_directory.diskName; }
    const std::string& DiskID() const { return m_directory.diskId; }
    const std::string& GeoDiskType() const { return m_directory.geoDiskType; }
    // Whether the last image read had the size of a D64 image (else it lists nothing).
    bool ImageRecognised() const { return m_image.Recognised(); }

    // Fills the list from the image named by D64Name; nothing happens when that file does not
    // exist. An image of unknown size lists nothing. Raises EFileError when it cannot be read.
    void ReadDirectory();
    // The bytes of the listed file whose caption equals name, the last in the list's order when
    // several do; empty when none does.
    std::vector<std::uint8_t> ExtractFile(std::string_view name) const;
    // The entry of the current item, or nullptr.
    const TCbmDirEntry* SelectedEntry() const;
    const TCbmDirEntry* EntryOf(const QTreeWidgetItem* item) const;

    // "CBM-Directory-Charset/qz!" when on, else "CBM-64".
    void SetDirectoryFont(bool directoryCharset);
    void SetListStyle(TListStyle style);
    TListStyle ListStyle() const { return m_style; }
    const TCbmSortState& SortState() const { return m_sort; }
    // A click on a column: that column, the direction negated, sorted again.
    void ColumnClick(int column);

    QTreeWidget* Report() const { return m_report; }
    QListView* IconList() const { return m_iconList; }
    // The view the style shows: the report or the icon view.
    QAbstractItemView* ShownView() const;

signals:
    // A double click on an item, in whichever view shows them.
    void ItemDoubleClicked();
    // The current item changed, in whichever view.
    void CurrentItemChanged();

private:
    void BuildReport();
    void BuildIconList();
    void LayOutIconList();
    void FillItems();
    QTreeWidgetItem* MakeItem(const TCbmDirEntry& entry, int entryIndex) const;

    QString m_d64Name;
    TD64Image m_image;
    TCbmDirectory m_directory;
    // The entries' indices in the order listed.
    std::vector<int> m_order;
    std::vector<QIcon> m_icons;  // 0: the generic icon; n: the n-th GEOS icon
    TCbmSortState m_sort;
    TListStyle m_style = TListStyle::Report;
    QStackedLayout* m_views = nullptr;
    QTreeWidget* m_report = nullptr;
    QListView* m_iconList = nullptr;
};

}  // namespace velkar
