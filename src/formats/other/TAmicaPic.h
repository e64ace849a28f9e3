#pragma once

// Amica Paint pictures ("ami"): multicolour 320 x 200, load address $4000, packed with the escape
// byte $C2 ($C2, count, value: count copies of value, count 0 none; any other byte is itself) into
// files shorter than 10300 bytes (real files 1 to 9 KB). Unpacked, up to 10001 bytes:
//   0      bitmap (8000 bytes)
//   8000   video RAM (1000)
//   9000   colour RAM (1000)
//   10000  background colour (low nibble)
// A file without the load address or of 10300 bytes or more shows black. The D64 list opens Amica
// Paint files from disk images through this class.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TAmicaPic : public TRawBytesPicOf<TAmicaPic, 12000, 12000> {
public:
    static constexpr const char* kClassName = "TAmicaPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
    // Always the C64 screen's size.
    void RefreshReportedSize() override;
};

void RegisterAmicaPic(TPictureRegistry& registry);

}  // namespace velkar
