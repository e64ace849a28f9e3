#pragma once

// PostScript pictures written by GoDot ("eps"): a text file, searched for keywords.
//   "RGB 15" in the first 400 bytes: the palette; the first colour starts 10 bytes after the "R",
//            16 colours of six hexadecimal digits RRGGBB in luminance order, each next one 7 bytes
//            further on, or 10 when a carriage return follows the digits
//   "GoDot" in the first 400 bytes: the file is one of ours
//   "Box:"   the size: three decimal digits 9 bytes after the "B" (width) and 13 bytes after it
//            (height); exchanged when "270 rot" stands in the first 400 bytes
//   "urce"   the pixels begin 8 bytes after the "u": one hexadecimal digit (a C64 colour index) per
//            pixel, row after row; carriage returns and line feeds between them are skipped
// The picture shows the file's own palette. A file without one of the keywords gives no picture;
// palette digits that are not hexadecimal raise the integer-conversion error. The file is read up
// to 200004 bytes.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TEpsPic : public TRawBytesPicOf<TEpsPic, 200004, 200001> {
public:
    static constexpr const char* kClassName = "TEpsPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterEpsPic(TPictureRegistry& registry);

}  // namespace velkar
