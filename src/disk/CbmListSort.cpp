/*
 * Orders directory entries by one list column, as numbers or as text depending on IsNumberColumn.
 * SortCbmEntries takes column and direction from the sort state and leaves each comparison to
 * CompareCbmEntries.
 */
#include "disk/CbmListSort.h"

#include "core/NumberText.h"

#include <algorithm>

namespace velkar {
namespace {

int CompareTextIgnoringCase(const std::string& a, const std::string& b)
{
    const int order = ToLowerAscii(a).compare(ToLowerAscii(b));
    return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

// Gives -1, 0 or 1, so that multiplying by the direction just flips the sign.
int CompareNumbers(int a, int b) { return a == b ? 0 : (a < b ? -1 : 1); }

int NumberOf(const TCbmDirEntry& entry, TCbmColumn column)
{
    switch (column) {
    case TCbmColumn::Track:
        return entry.first.track;
    case TCbmColumn::Sector:
        return entry.first.sector;
    case TCbmColumn::Blocks:
        return entry.blocks;
    case TCbmColumn::InfoTrack:
        return entry.infoBlock.track;
    case TCbmColumn::InfoSector:
        return entry.infoBlock.sector;
    // A number column without a case here would make all entries compare equal.
    default:
        return 0;
    }
}

}  // namespace

int CompareCbmEntries(const TCbmDirEntry& a, const TCbmDirEntry& b, TCbmColumn column, int direction)
{
    const int order = IsNumberColumn(column) ? CompareNumbers(NumberOf(a, column), NumberOf(b, column))
                                             : CompareTextIgnoringCase(a.CellText(column), b.CellText(column));
    // A direction of 1 sorts ascending and -1 descending.
    return order * direction;
}

void SortCbmEntries(std::vector<TCbmDirEntry>& entries, const TCbmSortState& state)
{
    // Stable, so entries equal in this column keep their previous order, in descending sorts too.
    std::stable_sort(entries.begin(), entries.end(), [&](const TCbmDirEntry& a, const TCbmDirEntry& b) {
        return CompareCbmEntries(a, b, state.column, state.direction) < 0;
    });
}

}  // namespace velkar
