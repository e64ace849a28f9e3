#pragma once

// Printfox pictures, one-bit, told apart by their first byte (no load address):
//   "B" ($42)  320 x 200 ("bs"): data from offset 1 to offset S - 6 (S = file size), runs
//              $9B, count low, count high, value (count 0 gives nothing)
//   "G" ($47)  640 x 400 ("gb", 80 x 50 cells): as "B"
//   "P" ($50)  8 * byte 2 wide, 8 * byte 1 high ("pg"): byte 1 = cell rows, byte 2 = cell columns,
//              from offset 3 a text ended by a zero byte, then data to offset S - 10, runs
//              $9B, count, value (count 0 means 256)
// Every other byte stands for itself. The unpacked data are laid out in 8 x 8 cells like a C64
// bitmap; a set bit is printed black. Real files: "G" about 1 to 3 KB, unpacking to 32000 bytes.
// The file is read up to 80000 bytes and unpacked up to 80064 bytes; a "P" header asking for more
// cells than that gives no picture.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

constexpr std::size_t kPrintfoxRawSize = 80000;
constexpr std::size_t kPrintfoxUnpackedSize = 80064;

class TPFoxPic : public TRawBytesPicOf<TPFoxPic, kPrintfoxRawSize, kPrintfoxRawSize> {
public:
    static constexpr const char* kClassName = "TPFoxPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterPFoxPic(TPictureRegistry& registry);

}  // namespace velkar
