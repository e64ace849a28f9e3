#pragma once

// What the read-only classes of the plain and packed bitmap programs share: the raw buffer of the
// read-only classes, sized to the program's longest file, and showing a decoded bitmap through the
// palette with its load status.

#include "formats/bitmap/BitmapLayout.h"
#include "formats/TRawBytesPic.h"

#include <span>
#include <utility>

namespace velkar {

template <class TDerived, std::size_t kLongestFile>
class TLayoutBitmapPicOf : public TRawBytesPicOf<TDerived, kLongestFile, kLongestFile> {
protected:
    void Show(TDecodedBitmap decoded)
    {
        if (decoded.status == TLoadStatus::Unrecognised) this->MarkUnrecognised();
        if (decoded.status == TLoadStatus::Truncated) this->MarkTruncated();
        this->m_indexMap = std::move(decoded.indexMap);
        this->ShowIndexMap();
    }
};

// A program whose files are plain memory dumps told apart by their length: TDerived::Layouts()
// lists them (TMulticolourLayout or THiresLayout), the longest being kLongestFile bytes.
template <class TDerived, class TLayout, std::size_t kLongestFile>
class TLayoutFilePicOf : public TLayoutBitmapPicOf<TDerived, kLongestFile> {
protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override
    {
        // The layout is chosen by the file's own length, not by what the raw buffer kept of it.
        this->TakeRawBytes(bytes);
        this->Show(DecodeLayoutFile<TLayout>(bytes, TDerived::Layouts()));
    }
};

}  // namespace velkar
