/*
 * Holds two lists in registration order: picture formats, looked up by extension or class name,
 * and layouts, matched against a file's bytes. Extensions are compared as exact strings, so both
 * the stored and the wanted one are lowered first. The lookups return pointers into the vectors,
 * so a later registration or Clear can leave a pointer kept from before dangling.
 */
#include "core/TPictureRegistry.h"

#include "core/EVelkarError.h"
#include "core/NumberText.h"

#include <algorithm>

namespace velkar {

void TPictureRegistry::Register(std::string_view extension, std::string description, std::string className,
                                TGraphicFactory create)
{
    // A dot is not removed here: an entry registered as ".fli" would be missed by Find, which
    // looks for "fli".
    m_formats.push_back(
        TPictureFormat{ToLowerAscii(extension), std::move(description), std::move(className), std::move(create)});
}

const TPictureFormat* TPictureRegistry::FindExtension(std::string_view extension) const
{
    const std::string wanted = ToLowerAscii(extension);
    // Searching from the back makes the newest entry win; an older one for the same extension
    // stays in the list but is hidden.
    const auto found = std::find_if(m_formats.rbegin(), m_formats.rend(),
                                    [&](const TPictureFormat& format) { return format.extension == wanted; });
    return found == m_formats.rend() ? nullptr : &*found;
}

std::string TPictureRegistry::FormatName(std::string_view className, std::string_view extension) const
{
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    const std::string wanted = ToLowerAscii(extension);
    const TPictureFormat* first = nullptr;
    const TPictureFormat* newestForExtension = nullptr;
    for (const TPictureFormat& format : m_formats) {
        if (format.className != className) continue;
        if (first == nullptr) first = &format;
        // No break here: a later match overwrites an earlier one, so the newest is left at the
        // end, while first is set once.
        if (format.extension == wanted) newestForExtension = &format;
    }
    const TPictureFormat* named = newestForExtension != nullptr ? newestForExtension : first;
    if (named == nullptr) return std::string(className);
    return named->description + " (." + named->extension + ")";
}

const TPictureFormat* TPictureRegistry::Find(const std::filesystem::path& fileName) const
{
    return FindExtension(RegistryExtension(fileName));
}

std::unique_ptr<TGraphic> TPictureRegistry::LoadByName(const std::filesystem::path& fileName) const
{
    const TPictureFormat* format = Find(fileName);
    if (format == nullptr)
        throw EVelkarError("Unknown picture file extension (." + RegistryExtension(fileName) + ")");
    auto picture = format->create();
    picture->LoadFromFile(fileName);
    return picture;
}

bool TIdentifiedLayout::Identifies(std::span<const std::uint8_t> bytes) const
{
    // A layout with neither lengths nor signature would identify every file, as all_of is true for
    // an empty list.
    if (!lengths.empty() && std::find(lengths.begin(), lengths.end(), bytes.size()) == lengths.end()) return false;
    return std::all_of(signature.begin(), signature.end(), [&](const TSignatureByte& byte) {
        // The offset is checked first, so a file too short for the signature fails to match
        // instead of being read past its end.
        return byte.offset < bytes.size() && bytes[byte.offset] == byte.value;
    });
}

void TPictureRegistry::RegisterIdentifiedLayout(TIdentifiedLayout layout)
{
    m_identifiedLayouts.push_back(std::move(layout));
}

const TIdentifiedLayout* TPictureRegistry::IdentifiedLayoutOf(std::span<const std::uint8_t> bytes) const
{
    const TIdentifiedLayout* found = nullptr;
    for (const TIdentifiedLayout& layout : m_identifiedLayouts) {
        if (!layout.Identifies(bytes)) continue;
        if (found != nullptr) return nullptr;
        found = &layout;
    }
    return found;
}

TPictureRegistry& PictureRegistry()
{
    static TPictureRegistry registry;
    return registry;
}

std::string RegistryExtension(const std::filesystem::path& fileName)
{
    // Only the last extension counts: "a.b.FLI" gives "fli", and a name without one gives an empty
    // string.
    std::string extension = fileName.extension().string();
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    return ToLowerAscii(extension);
}

}  // namespace velkar
