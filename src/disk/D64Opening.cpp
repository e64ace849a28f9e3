/*
 * Decides from a directory entry and its extracted bytes which picture class shows it, then builds
 * that picture through the registry. The Amica Paint test uses the name and load address, the GEOS
 * tests the entry's class text. A plan comes first; once the scrap count is known,
 * PreparePagingFile may still change the plan's file name.
 */
#include "disk/D64Opening.h"

#include "core/EVelkarError.h"
#include "disk/GeosStream.h"

#include <array>
#include <string_view>

namespace velkar {
namespace {

constexpr std::uint16_t kAmicaLoadAddress = 0x4000;
constexpr std::array<std::string_view, 2> kAmicaNamePrefixes{"[B]", "[b]"};

const TD64PictureChoice kAmicaChoice{"TAmicaPic", "ami"};
const TD64PictureChoice kGeosChoice{"TGeoPic", "geo"};

bool ClassStartsWith(const TCbmDirEntry& entry, std::string_view prefix)
{
    // Only the first kClassTextCompared characters take part, so a prefix longer than that could
    // never match.
    return std::string_view(entry.dClass).substr(0, kClassTextCompared).starts_with(prefix);
}

bool OpensAsGeosPage(const TCbmDirEntry& entry) { return ClassStartsWith(entry, "PAINT IMAGE"); }

bool OpensAsGeosDocument(const TCbmDirEntry& entry)
{
    return ClassStartsWith(entry, "WRITE IMAGE") || ClassStartsWith(entry, "PHOTO ALBUM");
}

}  // namespace

bool IsAmicaPaintEntry(const TCbmDirEntry& entry, std::span<const std::uint8_t> stream)
{
    const std::string_view name(entry.caption);
    const bool namedAmica = name.starts_with(kAmicaNamePrefixes[0]) || name.starts_with(kAmicaNamePrefixes[1]);
    // The load address is stored low byte first, so 0x4000 must appear as 00 then 40. The size
    // check comes before the two reads because an entry may extract to fewer bytes.
    return namedAmica && stream.size() >= 2 && stream[0] == (kAmicaLoadAddress & 0xFF) &&
           stream[1] == (kAmicaLoadAddress >> 8);
}

std::optional<TD64OpenPlan> DecideD64Open(const TCbmDirEntry& entry, std::span<const std::uint8_t> stream)
{
    TD64OpenPlan plan;
    plan.window.caption = entry.caption;
    if (IsAmicaPaintEntry(entry, stream)) {
        plan.picture = kAmicaChoice;
        plan.window.fileName = entry.caption;
        plan.window.formatName = "Amica Paint";
        return plan;
    }
    if (OpensAsGeosPage(entry)) {
        plan.picture = kGeosChoice;
        plan.window.fileName = entry.caption;
        return plan;
    }
    if (OpensAsGeosDocument(entry)) {
        // The window's file name stays empty here, unlike for the other two kinds;
        // PreparePagingFile fills it in when there is more than one scrap.
        plan.picture = kGeosChoice;
        plan.pagesScraps = true;
        return plan;
    }
    return std::nullopt;
}

std::optional<TD64PictureChoice> DecideD64Preview(const TCbmDirEntry& entry, std::span<const std::uint8_t> stream)
{
    if (IsAmicaPaintEntry(entry, stream)) return kAmicaChoice;
    // Photo scraps are accepted only here, so such an entry has a preview although DecideD64Open
    // returns nullopt for it.
    if (OpensAsGeosPage(entry) || OpensAsGeosDocument(entry) || ClassStartsWith(entry, "PHOTO SCRAP"))
        return kGeosChoice;
    return std::nullopt;
}

bool ScrapPagingApplies(const TD64OpenPlan& plan, int scrapCount) { return plan.pagesScraps && scrapCount > 1; }

std::unique_ptr<TPrivateTempFile> PreparePagingFile(TD64OpenPlan& plan, int scrapCount,
                                                    std::span<const std::uint8_t> stream)
{
    if (!ScrapPagingApplies(plan, scrapCount)) return nullptr;
    // The file is created before the plan is touched, so if this throws, the plan keeps its old
    // file name.
    auto file = std::make_unique<TPrivateTempFile>(stream);
    plan.window.fileName = file->Path().string();
    return file;
}

std::unique_ptr<TGraphic> LoadD64Picture(const TD64PictureChoice& choice, std::span<const std::uint8_t> stream,
                                         const TPictureRegistry& registry)
{
    const TPictureFormat* format = registry.FindExtension(choice.extension);
    if (format == nullptr) throw EVelkarError("No picture class is registered for ." + choice.extension);
    // The newest registration for an extension wins, so another class registered later for "geo"
    // would be found here. Comparing the class names stops that before an object is created.
    if (format->className != choice.className)
        throw EVelkarError("Invalid class typecast: ." + choice.extension + " is read as " +
                           registry.FormatName(format->className, choice.extension) + ", not as " +
                           registry.FormatName(choice.className, choice.extension));
    auto picture = format->create();
    // The C64 name may hold any byte; only the extension of the name matters to the picture.
    picture->LoadNamedStream("disk-entry." + choice.extension, stream);
    return picture;
}

}  // namespace velkar
