/*
 * Supplies the registry with a table of layouts that can be told by file length, by signature
 * bytes or by both. The small helpers turn texts and load addresses into lists of offset and value
 * pairs, which the table rows use directly or joined together. RegisterIdentifiedLayouts builds
 * the table and hands its rows over in the order they are listed.
 */
#include "formats/IdentifiedLayouts.h"

#include "core/TPictureRegistry.h"

#include <string_view>

namespace velkar {
namespace {

// Text at offset: one signature byte per character.
std::vector<TSignatureByte> Text(std::size_t offset, std::string_view text)
{
    // The offset moves on with each character, so Text(8, "CGFX") covers offsets 8 to 11. A
    // literal ends at its first zero byte when it becomes a string_view, which is why zero bytes
    // are listed as numbers in the table.
    std::vector<TSignatureByte> signature;
    for (char c : text) signature.push_back({offset++, static_cast<std::uint8_t>(c)});
    return signature;
}

// The load address a layout must have.
std::vector<TSignatureByte> LoadAddress(std::uint16_t address)
{
    // The low byte comes first, as in a C64 file: 0x3FF0 becomes 0xF0 at offset 0 and 0x3F at
    // offset 1.
    return {{0, static_cast<std::uint8_t>(address & 0xFF)}, {1, static_cast<std::uint8_t>(address >> 8)}};
}

// Takes the first list by value and extends that copy. For Funpainter 2 the address covers offsets
// 0 and 1 and the text offsets 2 to 15, so the parts must be given offsets that do not clash.
std::vector<TSignatureByte> Joined(std::vector<TSignatureByte> first, const std::vector<TSignatureByte>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Layouts sharing a length are listed all the same: that length then identifies none of them.
std::vector<TIdentifiedLayout> BuiltInLayouts()
{
    using L = TIdentifiedLayout;
    // Each row holds an extension, a name, the accepted lengths and the signature bytes. An empty
    // length list leaves the signature as the only mark, as for ctm; an empty signature leaves
    // only the length, as for cfli.
    return {
        // FLI and its variants.
        L{"fli", "FLI-Designer", {17218, 17409}, {}},
        L{"bml", "FLI Graph", {17474, 17665, 17666}, {}},
        L{"fed", "FLI Editor", {17665}, {}},
        L{"flm", "Flimatic", {17410}, {}},
        L{"emc", "EMC-editor", {17412}, {}},
        L{"afl", "Afli-Editor", {16385}, {}},
        L{"him", "Hires Manager", {16385}, {{0, 0x00}, {1, 0x40}, {3, 0xFF}}},
        L{"hfc", "Hires-FLI (Crest)", {16386}, {}},
        L{"bfli", "BFLI", {33795}, {{2, 'b'}}},
        L{"cfli", "CFLI Designer", {8170}, {}},
        L{"fpr", "FLI Profi", {18370}, {}},
        L{"nuf", "NUFLI Editor", {23042}, {}},
        L{"ufl", "UFLI-editor", {16194}, {}},
        L{"hcb", "HCB-editor", {12148}, {}},
        L{"muf", "MUFLI Editor", {21826}, {}},
        // Interlaced pictures.
        L{"gun", "Gunpaint", {33602, 33603}, {}},
        L{"pp", "Pixel Perfect", {33602}, {}},
        L{"fp2", "Funpainter 2", {}, Joined(LoadAddress(0x3FF0), Text(2, "FUNPAINT (MT) "))},
        L{"mci", "Multicolor-Interlace", {19434}, {}},
        L{"drl", "Drazlace", {18242}, {}},
        L{"dlp", "Drazlace (packed)", {}, Text(2, "DRAZLACE! 1.0")},
        L{"eci", "ECI (Afli-Interlaced)", {32770}, {}},
        L{"hle", "Hireslace Editor", {32770}, {}},
        L{"ffli", "Flash FLI", {26115}, {{2, 'f'}}},
        L{"hlf", "Hires Interlace", {24578}, {}},
        L{"ihe", "Interlace Hires Editor", {16194}, {}},
        L{"vhi", "Vertical Hires Interlace Editor", {17389}, {}},
        L{"fp", "Fuckpaint", {19266}, {}},
        L{"mui", "MUFLI Editor (interlace)", {44034}, {}},
        // Bitmaps of further paint programs.
        L{"cdu", "CDU-Paint", {10277}, {}},
        L{"che", "Cheese", {20482}, {}},
        L{"cwg", "Create with Garfield", {10007}, {}},
        L{"dol", "Dolphin Ed", {10241}, {}},
        L{"drz", "Drazpaint", {10051}, {}},
        L{"mil", "Micro Illustrator", {10022}, {{7, 0}}},  // stored plain
        L{"ish", "Image System", {9194}, {}},
        L{"het", "Hires-Editor", {9026, 9217, 9346}, {}},
        // The sprite-overlay editors.
        L{"sh1", "Super-hires Editor I", {14770}, {}},
        L{"sh2", "Super-hires Editor II", {14770}, {}},
        L{"she", "Super Hires Editor", {3250, 8642}, {}},
        L{"shs", "Super Hires Studio", {14338}, {}},
        L{"shf", "Super Hires FLI Editor", {15874}, {}},
        L{"shx", "SHF-XL Edit", {15362}, {}},
        // Characters, sprites and PETSCII screens.
        L{"lp3", "Logo Painter 3", {4098, 4174}, LoadAddress(0x1800)},
        L{"g", "SEUCK font", {514}, {{0, 0x42}, {1, 0x00}}},
        L{"zs", "Star Painter font", {1026}, {{0, 0xB0}, {1, 0xF0}}},
        L{"a", "SEUCK sprites", {8130}, {{0, 0x42}, {1, 0x00}}},
        L{"ctm", "CharPad", {}, Text(0, "CTM\x05")},
        L{"flf", "FLUFF64", {}, Text(0, "FLUFF64")},
        L{"cgx", "Commodore Grafix", {}, Joined(Text(0, "RIFF"), Text(8, "CGFX"))},
        L{"pet", "PETSCII Editor", {2026}, {}},
        L{"pdr", "PetDraw64", {2029}, {}},
    };
}

}  // namespace

void RegisterIdentifiedLayouts(TPictureRegistry& registry)
{
    // The list is a temporary built for this call, and the loop keeps it alive to its end, so each
    // row can be moved out.
    for (TIdentifiedLayout& layout : BuiltInLayouts()) registry.RegisterIdentifiedLayout(std::move(layout));
}

}  // namespace velkar
