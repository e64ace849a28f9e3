// Any bytes as a .vpl palette file: the parser accepts or refuses them with a message naming a
// line, and what it accepts writes out and reads back to the same colours.
#include "core/VicePalette.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::TC64Colours colours{};
    try {
        colours = velkar::ParseVicePalette(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const velkar::EPaletteFileError& error) {
        if (std::string_view(error.what()).substr(0, 5) != "line ") std::abort();
        return 0;
    }
    if (velkar::ParseVicePalette(velkar::FormatVicePalette(colours)) != colours) std::abort();
    return 0;
}
