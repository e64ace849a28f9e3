#include "core/ImagesOptions.h"

#include "core/SettingsLocation.h"

namespace velkar {

TImagesOptions ReadImagesOptions(const TIniFile& ini)
{
    TImagesOptions options;
    options.move1 = ini.ReadBool("Images", "Move1", true);
    options.fliBug = static_cast<std::uint8_t>(ini.ReadInteger("Images", "FLIBug", 1));
    return options;
}

TImagesOptions LoadImagesOptions()
{
    return ReadImagesOptions(TIniFile(SettingsFilePath()));
}

}  // namespace velkar
