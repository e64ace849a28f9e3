#pragma once

// The body of every picture fuzz target: any bytes through one class's decoder must end in a
// picture whose rendering matches its index map, or in one of our errors; saving and drawing the
// result must work too. velkar.ini beside the target supplies the palette.
#include "core/EVelkarError.h"
#include "core/TBitmap32.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace velkar::fuzz {

template <class TPic>
int FuzzPicture(const std::uint8_t* data, std::size_t size)
{
    TPic picture;
    try {
        picture.LoadFromStream(std::span<const std::uint8_t>(data, size));
    } catch (const EVelkarError&) {
        return 0;
    }
    if (picture.GetEmpty()) std::abort();
    if (picture.Picture().Width() != picture.IndexMap().Width() ||
        picture.Picture().Height() != picture.IndexMap().Height())
        std::abort();
    std::vector<std::uint8_t> saved;
    picture.SaveToStream(saved);
    TBitmap32 canvas(48, 32);
    picture.Draw(canvas, canvas.BoundsRect());
    return 0;
}

}  // namespace velkar::fuzz
