/*
 * Shows and encodes the picture before the first output is written, so one that cannot be shown,
 * or lacks a requested index map, leaves no output, and names each failure after the file
 * concerned.
 */
#include "cli/PictureOutput.h"

#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "convert/OpenPicture.h"
#include "core/FileIo.h"
#include "core/LoadStatusText.h"
#include "formats/pc/PngFile.h"

#include <vector>

namespace velkar::cli {

std::vector<std::uint8_t> EncodeIndexPgm(const TByteMap& map)
{
    // A 320 by 200 map gives the 15 header bytes "P5", "320 200" and "255", each ended by a
    // newline, then 64000 pixel bytes.
    const std::string header = "P5\n" + std::to_string(map.Width()) + " " + std::to_string(map.Height()) + "\n255\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), map.Bits(), map.Bits() + static_cast<std::size_t>(map.Width()) * map.Height());
    return out;
}

void WritePictureOutputs(const TGraphic& picture, const std::string& source, const std::string& pngOut,
                         const std::string& indexOut)
{
    if (!indexOut.empty() && picture.IndexMap().Empty()) throw EFileFailed(source, "the picture has no index map");
    // The lambda runs at once, so errors from showing and encoding name the source, while those
    // from writing below name the output file.
    const auto png = [&] {
        try {
            // Shown as the picture window shows it: the same open path fills a document.
            TImageDocument document;
            ShowLoadedPicture(picture, source, document);
            return EncodePng(document.Picture());
        } catch (const std::exception& error) {
            throw EFileFailed(source, error.what());
        }
    }();
    WriteOutputFile(pngOut, png);
    if (!indexOut.empty()) WriteOutputFile(indexOut, EncodeIndexPgm(picture.IndexMap()));
}

void WriteOutputFile(const std::string& file, const std::vector<std::uint8_t>& bytes)
{
    try {
        WriteFileAtomically(file, bytes);
    } catch (const std::exception& error) {
        throw EFileFailed(file, error.what());
    }
}

void WarnAboutLoadStatus(const std::string& file, const TGraphic& picture)
{
    if (const auto text = LoadStatusText(picture)) ReportWarning(file, *text);
}

}  // namespace velkar::cli
