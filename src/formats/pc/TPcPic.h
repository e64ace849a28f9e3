#pragma once

#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// Ordinary PC pictures (BMP, GIF, JPEG, PNG, TIFF, ...), decoded into the RGB picture. They have
// no index map: the windows show them as true colour. The reader is picked by the file's content
// where the format has a strong signature, else by the file's extension, else by a weak signature,
// so a misnamed file still opens.
class TPcPic : public TGraphicOf<TPcPic> {
public:
    static constexpr const char* kClassName = "TPcPic";

    // Writes the loaded picture in the format of FileExtension() (bmp, gif, jpg, jpeg, png);
    // raises for any other extension.
    void SaveToStream(std::vector<std::uint8_t>& stream) const override;

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

// Every PC extension except gif: registered before the settings-defined formats.
void RegisterPcPictures(TPictureRegistry& registry);
// gif: registered after ami.
void RegisterGifPictures(TPictureRegistry& registry);

}  // namespace velkar
