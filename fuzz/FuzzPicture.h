#pragma once

// The body of every picture fuzz target: any bytes through one class's decoder must end in a
// picture whose rendering matches its index map, or in one of our errors; saving and drawing the
// result must work too. velkar.ini beside the target supplies the palette. Classes that read
// several formats and tell them apart by extension are given the extension to read as.
#include "core/EVelkarError.h"
#include "core/TBitmap32.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace velkar::fuzz {

template <class TPic>
int FuzzPicture(const std::uint8_t* data, std::size_t size, const std::string& extension = "")
{
    TPic picture;
    picture.SetFileExtension(extension);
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

// The same bytes read as each of the class's extensions in turn.
template <class TPic>
int FuzzPictureAs(const std::uint8_t* data, std::size_t size, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions) FuzzPicture<TPic>(data, size, extension);
    return 0;
}

}  // namespace velkar::fuzz
