/*
 * Picks a reader by the exact byte count of the file and lets it do the whole decoding. A table
 * ties each length to an extension and a factory; the reader made from the matching entry gets the
 * extension, then the unchanged bytes, and is finally handed over to be shown. A length without an
 * entry ends in an unrecognised, empty picture.
 */
#include "formats/bitmap/TVicPic.h"

#include "core/TPictureRegistry.h"
#include "formats/fli/TFliPic.h"
#include "formats/interlace/TIfliPic.h"
#include "formats/bitmap/TIniPic.h"
#include "formats/interlace/TMciPic.h"

#include <algorithm>
#include <array>

namespace velkar {
namespace {

struct TVicLayout {
    std::size_t length;
    const char* extension;
    std::unique_ptr<TGraphic> (*create)();
};

// Gives each reader class a plain function of the same signature, so the table can hold a pointer
// to it.
template <class TPic>
std::unique_ptr<TGraphic> Create()
{
    return std::make_unique<TPic>();
}

const std::array kLayouts{
    TVicLayout{9002, ".iph", Create<TIniPic>},   TVicLayout{9003, ".iph", Create<TIniPic>},
    TVicLayout{9009, ".iph", Create<TIniPic>},   TVicLayout{10018, ".ocp", Create<TIniPic>},
    TVicLayout{10241, ".vid", Create<TIniPic>},  TVicLayout{10242, ".blp", Create<TIniPic>},
    TVicLayout{17218, ".fli", Create<TFliPic>},  TVicLayout{17409, ".fli", Create<TFliPic>},
    TVicLayout{17474, ".bml", Create<TFliPic>},  TVicLayout{17665, ".bml", Create<TFliPic>},
    TVicLayout{17666, ".bml", Create<TFliPic>},  TVicLayout{18242, ".drl", Create<TMciPic>},
    TVicLayout{33602, ".gun", Create<TIfliPic>}, TVicLayout{33603, ".gun", Create<TIfliPic>},
    TVicLayout{33694, ".fun", Create<TIfliPic>},
};

}  // namespace

void TVicPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto layout = std::find_if(kLayouts.begin(), kLayouts.end(),
                                     [&](const TVicLayout& l) { return l.length == bytes.size(); });
    if (layout == kLayouts.end()) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    std::unique_ptr<TGraphic> reader = layout->create();
    // Set before loading, so the reader already has the format's own extension instead of "vic"
    // while it decodes.
    reader->SetFileExtension(layout->extension);
    reader->LoadFromStream(bytes);
    // Ownership moves here; reader is empty afterwards.
    ShowReadAs(std::move(reader));
}

void RegisterVicPic(TPictureRegistry& registry)
{
    registry.Register<TVicPic>("vic", "VIC picture (by length)");
}

}  // namespace velkar
