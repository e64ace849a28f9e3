// Any bytes as a disk image: reading, listing, sorting, extracting every entry and the open and
// preview decisions must end without a fault, every extraction stays within a disk's bounds, and
// every listed name survives the trip to escaped text and back.
// An input of an exact D64 size is the image; any other input is laid over an empty 35- or 40-track
// image from the directory track on (wrapping to track 1), so small inputs reach the directory.
#include "disk/CbmListSort.h"
#include "disk/CbmNameText.h"
#include "disk/D64Opening.h"
#include "disk/GeosStream.h"
#include "disk/TCbmDirectory.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace velkar;

constexpr std::size_t kDirectoryTrackOffset = 0x16500;

std::vector<std::uint8_t> ImageBytes(const std::uint8_t* data, std::size_t size)
{
    if (D64TracksOfSize(size) != 0) return {data, data + size};
    const std::size_t imageSize = size > 0 && (data[0] & 1) != 0 ? kD64Tracks40 : kD64Tracks35;
    std::vector<std::uint8_t> image(imageSize, 0);
    for (std::size_t i = 0; i < size && i < imageSize; ++i) image[(kDirectoryTrackOffset + i) % imageSize] = data[i];
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TD64Image image(ImageBytes(data, size));
    TCbmDirectory directory = ReadDirectory(image);
    for (const TCbmDirEntry& entry : directory.entries) {
        const std::vector<std::uint8_t> bytes = ExtractFile(image, directory, entry.caption);
        const std::size_t limit = IsGeosStreamEntry(entry) ? (kGeosLastBlock + 1) * kGeosBlockSize
                                                           : static_cast<std::size_t>(image.SectorCount()) * 254;
        if (bytes.size() > limit) std::abort();
        // A name printed with its escapes must find its file again.
        const auto typed = UnescapeCbmName(EscapeCbmName(entry.caption));
        if (!typed || *typed != entry.caption || FindEntryByTypedName(directory, *typed) == nullptr) std::abort();
        (void)DecideD64Open(entry, bytes);
        (void)DecideD64Preview(entry, bytes);
        for (int column = 0; column < kCbmColumnCount; ++column) (void)entry.CellText(static_cast<TCbmColumn>(column));
    }
    TCbmSortState state;
    state.ColumnClick(TCbmColumn::Blocks);
    SortCbmEntries(directory.entries, state);
    return 0;
}
