#pragma once

#include "core/TBitmap32.h"
#include "core/TByteMap.h"
#include "core/TRect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velkar {

// How the last load went beyond success or failure. A loader that does not recognise a file's
// content raises nothing and shows a black picture; the picture window and the command-line tool
// say so in words (LoadStatusText).
enum class TLoadStatus {
    Ok,
    Unrecognised,         // the content failed the format's checks: black picture
    Truncated,            // the file ended early: the part that decoded is kept
    SelfStartingProgram,  // a C64 program that shows the picture, decoded as the plain format's data
};

// The contract of every picture class. A stream is a byte buffer: LoadFromStream reads all of it,
// SaveToStream replaces the whole buffer with what it writes.
class TGraphic {
public:
    virtual ~TGraphic() = default;

    virtual const char* ClassName() const = 0;
    virtual std::unique_ptr<TGraphic> CreateNew() const = 0;

    bool GetEmpty() const { return m_empty; }
    int GetWidth() const { return m_reportedWidth; }
    int GetHeight() const { return m_reportedHeight; }
    // No resize: the reported size is taken from the picture again.
    void SetWidth(int) { RefreshReportedSize(); }
    void SetHeight(int) { RefreshReportedSize(); }

    // Stores the file's extension (with its dot) and loads the file's bytes. Raises EFileError
    // naming the file when it cannot be read.
    void LoadFromFile(const std::filesystem::path& fileName);
    // As LoadFromFile for bytes already read (a file inside a disk image, a benchmark's copy).
    void LoadNamedStream(const std::filesystem::path& fileName, std::span<const std::uint8_t> stream);
    // Decodes the whole buffer; the picture is full afterwards.
    void LoadFromStream(std::span<const std::uint8_t> stream);
    // The classes that encode write their file here; the others write their raw bytes or nothing.
    virtual void SaveToStream(std::vector<std::uint8_t>& stream) const;
    // Writes SaveToStream's bytes atomically.
    void SaveToFile(const std::filesystem::path& fileName) const;

    // Copies another picture of the same class; raises "TXxxPic.Assign can only assign from other
    // TXxxPic's" for any other class.
    void Assign(const TGraphic& source);

    // Stretches the whole rendered picture into rect of canvas (nothing when empty).
    void Draw(TBitmap32& canvas, const TRect& rect) const;

    [[noreturn]] void LoadFromClipboardFormat() const;
    [[noreturn]] void SaveToClipboardFormat() const;

    // The rendered picture that Draw paints.
    const TBitmap32& Picture() const { return m_picture; }
    // The index map: C64 colour index or mixed-colour index per shown pixel. Writers are handed
    // the map to encode here.
    const TByteMap& IndexMap() const { return m_indexMap; }
    TByteMap& IndexMap() { return m_indexMap; }

    // The file LoadFromFile or LoadNamedStream loaded last (empty before); a format whose picture
    // needs a file beside it (a palette file) finds it by this name.
    const std::filesystem::path& FileName() const { return m_fileName; }

    // With its dot, as LoadFromFile stored it; a writer's caller sets it before saving.
    const std::string& FileExtension() const { return m_fileExtension; }
    void SetFileExtension(std::string extension) { m_fileExtension = std::move(extension); }

    TLoadStatus LoadStatus() const { return m_loadStatus; }

    // The picture of the layout the last load read the file as, when that is not the layout of the
    // file's own class, or nullptr. The picture, index map and load status are then that one's.
    const TGraphic* ReadAs() const { return m_readAs.get(); }
    // The name of that layout with its extension ("FLI-Designer (.fli)") when the program's registry
    // identified it by the file's length and signature; empty otherwise.
    const std::string& IdentifiedLayoutName() const { return m_identifiedLayoutName; }

protected:
    TGraphic() = default;
    TGraphic(const TGraphic&) = default;
    TGraphic& operator=(const TGraphic&) = default;

    // The format's decoding into the index map and the picture; bytes is the whole file.
    virtual void DecodeStream(std::span<const std::uint8_t> bytes) = 0;
    // Sets the reported size after a load or an assignment; by default the picture's size.
    virtual void RefreshReportedSize();
    // Whether LoadFromFile keeps the extension's letter case (otherwise it is lowered).
    virtual bool KeepsExtensionCase() const { return false; }
    // Copies all of source, which has this object's class.
    virtual void CopyFrom(const TGraphic& source) = 0;

    void MarkUnrecognised() { m_loadStatus = TLoadStatus::Unrecognised; }
    void MarkTruncated() { m_loadStatus = TLoadStatus::Truncated; }
    void MarkSelfStartingProgram() { m_loadStatus = TLoadStatus::SelfStartingProgram; }
    // Shows the picture of another class's reader, which keeps with this one (ReadAs).
    void ShowReadAs(std::unique_ptr<TGraphic> reader);
    void SetReportedSize(int width, int height)
    {
        m_reportedWidth = width;
        m_reportedHeight = height;
    }

    TBitmap32 m_picture;
    TByteMap m_indexMap;

private:
    // A file this class does not recognise, of a length and signature the program's registry
    // identifies as another built-in layout, is read as that layout.
    void ReadAsIdentifiedLayout(std::span<const std::uint8_t> stream);

    bool m_empty = true;
    int m_reportedWidth = 0;
    int m_reportedHeight = 0;
    std::string m_fileExtension;
    std::filesystem::path m_fileName;
    TLoadStatus m_loadStatus = TLoadStatus::Ok;
    std::shared_ptr<const TGraphic> m_readAs;
    std::string m_identifiedLayoutName;
};

// What every concrete picture class derives from: its class name (TDerived::kClassName), its
// factory and its copy come from here, so a class cannot get them wrong.
template <class TDerived>
class TGraphicOf : public TGraphic {
public:
    const char* ClassName() const override { return TDerived::kClassName; }
    std::unique_ptr<TGraphic> CreateNew() const override { return std::make_unique<TDerived>(); }

protected:
    void CopyFrom(const TGraphic& source) override
    {
        static_cast<TDerived&>(*this) = static_cast<const TDerived&>(source);
    }
};

}  // namespace velkar
