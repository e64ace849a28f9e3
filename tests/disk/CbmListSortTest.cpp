/*
 * Sorts small lists of directory entries by a clicked column and checks the resulting order of
 * names. The sort state remembers the column and direction between clicks, so each click must come
 * before the sort that uses it.
 */
#include "disk/CbmListSort.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TCbmDirEntry Entry(const std::string& name, int track, int blocks, const std::string& type = "PRG")
{
    // Only the fields the sort columns use are set; the rest keep their defaults.
    TCbmDirEntry entry;
    entry.caption = name;
    entry.first.track = static_cast<std::uint8_t>(track);
    entry.blocks = blocks;
    entry.typeText = type;
    return entry;
}

std::vector<std::string> Names(const std::vector<TCbmDirEntry>& entries)
{
    std::vector<std::string> names;
    for (const TCbmDirEntry& entry : entries) names.push_back(entry.caption);
    return names;
}

TEST(CbmListSort, FirstClickSortsAscendingAndTheNextReverses)
{
    std::vector<TCbmDirEntry> entries{Entry("B", 1, 120), Entry("C", 1, 3), Entry("A", 1, 17)};
    TCbmSortState state;
    state.ColumnClick(TCbmColumn::Blocks);
    SortCbmEntries(entries, state);
    // The order is 3, 17, 120 by value; compared as text, 120 would come first.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"C", "A", "B"}));
    state.ColumnClick(TCbmColumn::Blocks);
    SortCbmEntries(entries, state);
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"B", "A", "C"}));
}

TEST(CbmListSort, NumberColumnsCompareByValueTextColumnsIgnoreCase)
{
    const TCbmDirEntry nine = Entry("9", 9, 0), seventeen = Entry("17", 17, 0);
    EXPECT_LT(CompareCbmEntries(nine, seventeen, TCbmColumn::Track, 1), 0);
    // The last argument is the direction: -1 turns the sign of the result round.
    EXPECT_GT(CompareCbmEntries(nine, seventeen, TCbmColumn::Track, -1), 0);
    // As text, "9" sorts after "17".
    EXPECT_GT(CompareCbmEntries(nine, seventeen, TCbmColumn::FileName, 1), 0);
    // Track and blocks differ, yet the result is 0: no other column breaks a tie.
    EXPECT_EQ(CompareCbmEntries(Entry("abc", 1, 1), Entry("ABC", 2, 2), TCbmColumn::FileName, 1), 0);
    EXPECT_LT(CompareCbmEntries(Entry("a", 1, 1, ">prg"), Entry("b", 1, 1, "SEQ"), TCbmColumn::Type, 1), 0);
    EXPECT_EQ(CompareCbmEntries(Entry("a", 1, 1, "prg"), Entry("b", 1, 1, "PRG"), TCbmColumn::Type, 1), 0);
}

}  // namespace
}  // namespace velkar
