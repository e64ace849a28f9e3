#pragma once

// What the read-only picture classes share: the file's first bytes kept in a raw buffer of a fixed
// capacity (data beyond it are ignored), a fixed count of them written back by SaveToStream (the
// file's bytes followed by zeros, as the buffer holds them), and the palette every picture is shown
// through, read from the settings file when the object is created.

#include "core/C64Colours.h"
#include "core/TGraphic.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velkar {

template <class TDerived, std::size_t kRawCapacity, std::size_t kSavedBytes>
class TRawBytesPicOf : public TGraphicOf<TDerived> {
    static_assert(kSavedBytes <= kRawCapacity);

public:
    // Nothing while empty; otherwise the first kSavedBytes bytes of the raw buffer.
    void SaveToStream(std::vector<std::uint8_t>& stream) const override
    {
        stream.clear();
        if (this->GetEmpty()) return;
        stream.assign(m_raw.begin(), m_raw.begin() + static_cast<std::ptrdiff_t>(kSavedBytes));
    }

protected:
    TRawBytesPicOf() : m_palette(LoadDefaultPaletteTable()), m_raw(kRawCapacity, 0) {}

    // Refills the raw buffer with the file's first bytes and zeros after them (a reused object keeps
    // nothing of its previous file); returns the part that holds the file.
    std::span<const std::uint8_t> TakeRawBytes(std::span<const std::uint8_t> file)
    {
        const std::size_t kept = std::min(file.size(), kRawCapacity);
        std::fill(std::copy_n(file.begin(), kept, m_raw.begin()), m_raw.end(), std::uint8_t{0});
        return std::span<const std::uint8_t>(m_raw).first(kept);
    }

    // A format of one file size: the file zero-padded to size, flagged truncated when shorter. A
    // longer file is not recognised and shows nothing: nullopt.
    std::optional<std::vector<std::uint8_t>> TakeFixedSizeFile(std::span<const std::uint8_t> file, std::size_t size)
    {
        if (file.size() > size) {
            this->MarkUnrecognised();
            ShowNothing();
            return std::nullopt;
        }
        if (file.size() < size) this->MarkTruncated();
        std::vector<std::uint8_t> image(size, 0);
        std::copy(file.begin(), file.end(), image.begin());
        return image;
    }

    // The picture takes the index map's size; every pixel shows the palette colour of its index.
    void ShowIndexMap() { this->m_indexMap.WriteTo(this->m_picture, C64ColourList(m_palette)); }

    // No picture at all: 0 x 0, drawn as nothing.
    void ShowNothing()
    {
        this->m_indexMap.SetSize(0, 0);
        this->m_picture.SetSize(0, 0);
    }

    TPaletteTable m_palette;

private:
    std::vector<std::uint8_t> m_raw;
};

}  // namespace velkar
