#pragma once

#include "core/TGraphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velkar::cli {

// Writes what the picture window shows as PNG to pngOut, and the index map as binary PGM (P5,
// maxval 255) to indexOut when that is not empty. Raises EFileFailed naming the file that failed;
// source names the picture in the message when the picture itself cannot be written.
void WritePictureOutputs(const TGraphic& picture, const std::string& source, const std::string& pngOut,
                         const std::string& indexOut);

// Binary PGM (P5, maxval 255) of the index map, one byte per pixel.
std::vector<std::uint8_t> EncodeIndexPgm(const TByteMap& map);

// Writes bytes to file atomically; raises EFileFailed naming the file.
void WriteOutputFile(const std::string& file, const std::vector<std::uint8_t>& bytes);

// Reports on stderr a picture whose content was not recognised or was cut short.
void WarnAboutLoadStatus(const std::string& file, const TGraphic& picture);

}  // namespace velkar::cli
