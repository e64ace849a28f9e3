#pragma once

#include "disk/TCbmDirectory.h"

namespace velkar {

// The sort state of the directory list. The direction starts at -1 and each column click negates
// it, so the first click sorts ascending and every further click reverses.
struct TCbmSortState {
    TCbmColumn column = TCbmColumn::FileName;
    int direction = -1;

    void ColumnClick(TCbmColumn clicked)
    {
        column = clicked;
        direction = -direction;
    }
};

// Negative when a sorts before b in the given column and direction (1 or -1): the text columns
// compare without regard to case, the number columns by value.
int CompareCbmEntries(const TCbmDirEntry& a, const TCbmDirEntry& b, TCbmColumn column, int direction);

// Sorts the entries by the state's column and direction (stable: equal entries keep their order).
void SortCbmEntries(std::vector<TCbmDirEntry>& entries, const TCbmSortState& state);

}  // namespace velkar
