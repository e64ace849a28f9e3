/*
 * Carries out the loading, saving, copying and drawing that picture classes share, leaving the
 * decoding and the copy itself to the derived class. LoadFromFile passes its bytes through
 * LoadNamedStream, which records the name and extension, to LoadFromStream, which decodes them.
 * When the decoder marks the content unrecognised, a reader of the layout found by the registry
 * may decode the same bytes and lend its picture, index map and status.
 */
#include "core/TGraphic.h"

#include "core/EVelkarError.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "core/TPictureRegistry.h"

#include <typeinfo>

namespace velkar {

void TGraphic::LoadFromFile(const std::filesystem::path& fileName)
{
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    LoadNamedStream(fileName, bytes);
}

void TGraphic::LoadNamedStream(const std::filesystem::path& fileName, std::span<const std::uint8_t> stream)
{
    const std::string extension = fileName.extension().string();
    m_fileExtension = KeepsExtensionCase() ? extension : ToLowerAscii(extension);
    m_fileName = fileName;
    LoadFromStream(stream);
}

void TGraphic::LoadFromStream(std::span<const std::uint8_t> stream)
{
    // Cleared before decoding, because a decoder that succeeds need not set the status and would
    // otherwise leave that of the previous load.
    m_loadStatus = TLoadStatus::Ok;
    m_readAs.reset();
    m_identifiedLayoutName.clear();
    DecodeStream(stream);
    if (m_loadStatus == TLoadStatus::Unrecognised) ReadAsIdentifiedLayout(stream);
    m_empty = false;
    RefreshReportedSize();
}

void TGraphic::ShowReadAs(std::unique_ptr<TGraphic> reader)
{
    // Everything is copied out before the move, which leaves reader null.
    m_picture = reader->Picture();
    m_indexMap = reader->IndexMap();
    m_loadStatus = reader->LoadStatus();
    m_readAs = std::move(reader);
}

void TGraphic::ReadAsIdentifiedLayout(std::span<const std::uint8_t> stream)
{
    const TPictureRegistry& registry = PictureRegistry();
    const TIdentifiedLayout* layout = registry.IdentifiedLayoutOf(stream);
    // The file's own layout rejected it already.
    if (layout == nullptr || ToLowerAscii(m_fileExtension) == "." + layout->extension) return;
    const TPictureFormat* format = registry.FindExtension(layout->extension);
    if (format == nullptr) return;
    std::unique_ptr<TGraphic> reader = format->create();
    reader->m_fileName = m_fileName;
    // Needed before the load: if this reader fails too, its own search finds the same layout, sees
    // its own extension and stops instead of creating another reader.
    reader->SetFileExtension("." + layout->extension);
    reader->LoadFromStream(stream);
    // Nothing of this object has changed yet, so it keeps its own picture and its Unrecognised
    // status.
    if (reader->LoadStatus() == TLoadStatus::Unrecognised) return;
    ShowReadAs(std::move(reader));
    m_identifiedLayoutName = layout->name + " (." + layout->extension + ")";
}

void TGraphic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    stream.clear();
}

void TGraphic::SaveToFile(const std::filesystem::path& fileName) const
{
    std::vector<std::uint8_t> bytes;
    SaveToStream(bytes);
    WriteFileAtomically(fileName, bytes);
}

void TGraphic::Assign(const TGraphic& source)
{
    // The exact dynamic types must match, since CopyFrom casts source to the derived class without
    // a check.
    if (typeid(source) != typeid(*this)) {
        const std::string name = ClassName();
        throw EVelkarError(name + ".Assign can only assign from other " + name + "'s");
    }
    if (&source == this) return;
    CopyFrom(source);
}

void TGraphic::Draw(TBitmap32& canvas, const TRect& rect) const
{
    if (m_empty) return;
    StretchCopy(canvas, rect, m_picture, m_picture.BoundsRect());
}

void TGraphic::LoadFromClipboardFormat() const
{
    throw EVelkarError(std::string(ClassName()) + " does not support loading from clipboard format");
}

void TGraphic::SaveToClipboardFormat() const
{
    throw EVelkarError(std::string(ClassName()) + " does not yet support saving to clipboard format");
}

void TGraphic::RefreshReportedSize()
{
    SetReportedSize(m_picture.Width(), m_picture.Height());
}

}  // namespace velkar
