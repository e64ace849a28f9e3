#pragma once

// GEOS picture documents: geoPaint pages, photo scraps, photo albums (V1.0 and V2.1) and the
// pictures inside geoWrite documents, read from a GEOS stream. A stream is made of 254-byte blocks
// (disk sectors without their link bytes); block k is stream bytes 254k .. 254k + 253:
//   block 0    the file's directory entry (not used)
//   block 1    its info block without the link bytes: the class name (info byte 77) is at
//              stream bytes 329.., its 14th character at 342, which tell the kind
//   block 2    record files: the record table, 127 pairs (blocks of the record, bytes in its last
//              block), (0, 0) and (0, 255) meaning no record; photo scraps: the picture itself
//   block 3..  record files: the records, each from a block boundary, in table order
// .geo files have this layout (they come from GEOS file converters); the disk reader builds the
// same for GEOS files inside a D64 image. The result is always hires: one foreground and one
// background colour per 8 x 8 card, or black on white.
// Albums and geoWrite documents hold several pictures (scraps); one load shows one of them: the
// first while ShowFirstScrap holds, otherwise entry ScrapIndex. An owner pages through them by
// reloading the same stream into an object whose Kind is already set: then only the album and
// geoWrite decoding runs, so geoPaint pages and photo scraps decode on an object's first load only.

#include "core/C64Colours.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"
#include "formats/geos/TScrapPages.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velkar {

// The kind texts that Kind takes.
inline constexpr const char* kGeoPaintKind = "GeoPaint";
inline constexpr const char* kGeoAlbum10Kind = "GeoAlbum 1.0";
inline constexpr const char* kGeoAlbum21Kind = "GeoAlbum 2.1";
inline constexpr const char* kGeoScrapKind = "GeoScrap";
inline constexpr const char* kGeoWritePictureKind = "GeoWrite-Picture";

class TGeoPic : public TGraphicOf<TGeoPic>, public TScrapPages {
public:
    static constexpr const char* kClassName = "TGeoPic";

    // Reads the default palette of velkar.ini (raises EConvertError when there is none).
    TGeoPic();

    // The document's kind: empty until a load recognises one (detection runs only while it is
    // empty); an owner may set it before reloading.
    const std::string& Kind() const override { return m_kind; }
    void SetKind(std::string kind) override { m_kind = std::move(kind); }
    // Whether Kind names a document of several pictures (an album or a geoWrite document).
    bool HoldsScraps() const;

    // Entries found by the last album or geoWrite load.
    std::uint8_t ScrapCount() const override { return m_scrapCount; }
    // The entry (1-based) a load shows when ShowFirstScrap is false.
    std::uint8_t ScrapIndex() const { return m_scrapIndex; }
    void SetScrapIndex(std::uint8_t index) override { m_scrapIndex = index; }
    bool ShowFirstScrap() const { return m_showFirstScrap; }
    void SetShowFirstScrap(bool showFirst) override { m_showFirstScrap = showFirst; }

    // When not empty: the file buffer, the stream's first 100000 bytes followed by zeros to that size.
    void SaveToStream(std::vector<std::uint8_t>& stream) const override;

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
    // The decoded picture's size, kept when a load decodes nothing.
    void RefreshReportedSize() override { SetReportedSize(m_width, m_height); }

private:
    enum class TKindNumber { None, Paint, Album10, Album21, Scrap, WritePicture };

    void LoadFileBuffer(std::span<const std::uint8_t> bytes);
    void DetectKind();
    void DecodeGeoPaint();
    void DecodeEntry();
    void DecodePhotoScrap();
    // Sizes the picture; false, leaving an empty picture marked unrecognised, when its bitmap would
    // not fit the unpacked buffer.
    bool SizePicture(int width, int height);
    // Sizes the picture from a scrap's header: width in cards, height in lines (low byte first).
    // False, with the empty picture rendered, when it would not fit.
    bool SizeFromScrapHeader(std::span<const std::uint8_t> header);
    // Bytes of the linear bitmap of the picture as sized: width / 8 a line.
    std::size_t BitmapSize() const;
    void Render();

    TColourList m_colours;
    std::vector<std::uint8_t> m_fileBuffer;
    std::size_t m_streamSize = 0;  // of the stream as kept in the file buffer
    std::string m_kind;
    TKindNumber m_kindNumber = TKindNumber::None;
    bool m_showFirstScrap = true;
    std::uint8_t m_scrapIndex = 1;
    std::uint8_t m_scrapCount = 0;
    int m_width = 0;
    int m_height = 0;
};

// geo "Geopaint".
void RegisterGeoPic(TPictureRegistry& registry);

}  // namespace velkar
