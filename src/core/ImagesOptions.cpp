#include "core/ImagesOptions.h"

#include "core/FileIo.h"
#include "core/SettingsLocation.h"

#include <mutex>
#include <optional>

namespace velkar {

TImagesOptions ReadImagesOptions(const TIniFile& ini)
{
    TImagesOptions options;
    options.move1 = ini.ReadBool("Images", "Move1", true);
    options.fliBug = static_cast<std::uint8_t>(ini.ReadInteger("Images", "FLIBug", 1));
    return options;
}

namespace {

// The settings file and the defaults beneath it as they stand: options read from the same source
// are the same options.
struct TOptionsSource {
    std::filesystem::path file;
    std::optional<TFileStamp> fileStamp;
    std::filesystem::path defaults;
    std::optional<TFileStamp> defaultsStamp;
    std::uint64_t writeCount = 0;
    bool operator==(const TOptionsSource&) const = default;
};

TOptionsSource CurrentSource()
{
    TOptionsSource source;
    source.writeCount = IniWriteCount();
    source.file = SettingsFilePath();
    source.fileStamp = FileStampOf(source.file);
    source.defaults = DefaultsBeneath(source.file);
    if (!source.defaults.empty()) source.defaultsStamp = FileStampOf(source.defaults);
    return source;
}

// The options last read and where from. Every interlaced picture object asks for them when it is
// made (the thumbnail thread too), so they are read again only when the settings changed.
struct TOptionsCache {
    std::mutex mutex;
    std::optional<TOptionsSource> source;
    TImagesOptions options;
};

TOptionsCache& Cache()
{
    static TOptionsCache cache;
    return cache;
}

}  // namespace

TImagesOptions LoadImagesOptions()
{
    const TOptionsSource source = CurrentSource();
    TOptionsCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (cache.source == source) return cache.options;
    }
    // Read after the stamps were taken: a change in between makes the next call read again.
    const TImagesOptions options = ReadImagesOptions(TIniFile(source.file));
    std::lock_guard lock(cache.mutex);
    cache.source = source;
    cache.options = options;
    return options;
}

}  // namespace velkar
