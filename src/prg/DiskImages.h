#pragma once
// New D64 disk images of pictures: what goes on a disk for a file (a C64 file byte for byte, a PC
// picture converted first), the image of a list of such files with the slideshow first when asked,
// and the batch run's images, velkar1.d64, velkar2.d64, ..., each filled as far as it goes.

#include "convert/TBatchRun.h"
#include "core/EVelkarError.h"
#include "core/TGraphic.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace velkar {

// A file that cannot go on a disk image: the file, and why.
class EDiskFileError : public EVelkarError {
public:
    EDiskFileError(std::string file, const std::string& message) : EVelkarError(message), m_file(std::move(file)) {}
    const std::string& File() const { return m_file; }

private:
    std::string m_file;
};

// A file as it goes on a disk: where it came from, the PC file name its C64 name is made of, and
// its bytes.
struct TDiskFile {
    std::string source;
    std::string pcName;
    std::vector<std::uint8_t> bytes;
};

// What goes on a disk for a file: a PC picture opened as the browser opens it and converted as
// saving converts it for pcPictureExtension (".kla"), its name given that extension; any other
// file byte for byte under its own name. opened, when given, sees each PC picture once it is
// loaded (the command line warns about a picture its reader did not recognise). Raises
// EDiskFileError naming the file: one that cannot be read or converted, a folder, or a file too
// big for an empty disk.
TDiskFile DiskFileOf(const std::string& file, const std::string& pcPictureExtension,
                     const std::function<void(const TGraphic&)>& opened = {});

// A slideshow shows each picture this long unless a key comes first.
constexpr int kDefaultShowDelaySeconds = 10;
// The slideshow program's PC name, so that its C64 name is "SLIDESHOW".
constexpr const char* kSlideshowFileName = "slideshow";

// The header of a new image and whether its first file is the slideshow.
struct TDiskImageOptions {
    std::string diskName = "VELKAR";  // as typed on a PC, at most 16 characters
    std::string diskId = "VK";
    bool slideshow = false;
    int delaySeconds = kDefaultShowDelaySeconds;
    std::string imageFile;  // the image's own name, which errors of the slideshow name
};

// Raises EDiskFileError when the image would replace one of the files that go on it.
void RefuseImageAmongFiles(const std::filesystem::path& image, const std::vector<std::string>& files);

// The image of the files, in order, each named after its pcName (clashes numbered), behind the
// slideshow when asked, which shows every file it can in disk order; notShown, when given, is told
// of each other one. Raises EDiskFileError naming the file that does not fit ("too big for a
// disk: ...", "disk full: N blocks needed, M free") or the image when the slideshow cannot be made.
std::vector<std::uint8_t> MakeD64Image(const std::vector<TDiskFile>& files, const TDiskImageOptions& options,
                                       const std::function<void(const TDiskFile&)>& notShown = {});

// The disk images of a batch run: DIR/velkar1.d64, velkar2.d64, ... (headers "VELKAR1", ...,
// ID "VK"). Each run's files go on them in list order, each disk filled as far as blocks and
// directory allow, with the slideshow first when asked (its table grows with every picture), the
// next file starting the next disk. The numbers go on from one run to the next.
class TD64BatchImages : public TBatchDiskImages {
public:
    TD64BatchImages(std::filesystem::path folder, bool slideshow, int delaySeconds = kDefaultShowDelaySeconds);

    // Refuses (EDiskFileError) a file that does not go on an empty disk, beside the slideshow when
    // there is one, and with the slideshow one that it cannot show.
    void Add(std::size_t listPosition, const std::string& source, const std::string& fileName,
             std::vector<std::uint8_t> bytes) override;
    // Raises EBatchFileError naming the image that cannot be written.
    void Write(bool overwrite, const std::function<void(const std::string&)>& log) override;

    std::filesystem::path ImagePath(int number) const;

private:
    struct TAdded {
        std::size_t listPosition = 0;
        TDiskFile file;
    };

    TDiskImageOptions OptionsFor(int number) const;
    // An image that is one of the run's sources is never replaced, as the run never replaces a
    // source.
    void WriteImage(int number, const std::vector<std::uint8_t>& image, bool overwrite,
                    const std::vector<std::string>& sources, const std::function<void(const std::string&)>& log) const;

    std::filesystem::path m_folder;
    bool m_slideshow;
    int m_delaySeconds;
    std::mutex m_mutex;
    std::vector<TAdded> m_added;
    int m_nextNumber = 1;
};

// The disk images the desktop's batch dialog offers after its formats; both convert the pictures
// as for Koala Painter.
struct TD64BatchChoice {
    const char* text;
    bool slideshow;
};
std::span<const TD64BatchChoice> D64BatchChoices();
constexpr const char* kD64BatchPictureExtension = ".kla";

}  // namespace velkar
