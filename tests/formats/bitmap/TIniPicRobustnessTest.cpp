// Every cut and flipped byte of a few fixtures ends in a picture, never in a crash or a write out
// of bounds (the test runs under the sanitizers).
#include "../IniPicFixtures.h"
#include "TestSupport.h"
#include "formats/bitmap/TIniPic.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

using test::TBytes;

struct TRobustCase {
    std::string body;
    std::string extension;
    TBytes file;
};

TBytes RandomBytes(std::size_t size, std::uint8_t escape, unsigned seed)
{
    std::mt19937 random(seed);
    TBytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    for (std::size_t i = 10; i + 3 < size; i += 37) bytes[i] = escape;  // runs here and there
    return bytes;
}

std::vector<TRobustCase> RobustCases()
{
    TBytes koala = RandomBytes(test::kKoalaSize, 0xFE, 1);
    koala[0] = 0x00;
    koala[1] = 0x60;
    return {
        {test::KoalaBody(), ".koa", koala},
        {"FileExt=.gg\nLoadAdressYes=1\nLoadAdress=0\nPackd=1\nIfPackByte=1\nPackByte=$FE\nBitmap1Yes=1\n"
         "Bitmap1=2\nVRam1Yes=1\nVRAm1=8002\nCRamYes=1\nCRAm=9002\nBRam1Yes=1\nBRAm1=10001\nPixels160=1\n",
         ".gg", RandomBytes(900, 0xFE, 2)},
        {"FileExt=.var\nPackd=1\nPackByteFirst=1\nIfPackOffset=1\nPackOffset=1\nPackIf=1\nPackByteNum=2\n"
         "CheckPackByte=7\nHeaderLength=3\nBitmap1Yes=1\nBitmap1=2\nVRam1Yes=1\nVRAm1=300\nOneCRam=1\nCRamYes=1\n"
         "CRAm=3\nBRam1Yes=1\nBRAm1=5\nPixelsVarYes=1\nPixelsX=200\nPixelsY=20\nPixelsOffsetYes=1\nPixOffsetX=3\n"
         "PixOffsetY=4\n",
         ".var", RandomBytes(700, 0x00, 3)},
        {"FileExt=.two\nPackd=1\nIfPackByte=1\nPackByte=$FE\nBitmap1Yes=1\nBitmap1=2\nBitmap2Yes=1\nBitmap2=330\n"
         "VRam1Yes=1\nVRAm1=600\nVRam2Yes=1\nVRAm2=700\nCRamYes=1\nCRAm=800\nBRam1Yes=1\nBRAm1=850\nBRam2Yes=1\n"
         "BRAm2=870\nFromLine=4\nPixelsVarYes=1\nPixelsX=320\nPixelsY=8\n",
         ".two", RandomBytes(1000, 0xFE, 4)},
    };
}

void ExpectPicture(const TBytes& bytes, const std::string& extension)
{
    const TIniPic picture = test::LoadNamed("p" + extension, bytes);
    EXPECT_LE(picture.IndexMap().Width(), 320);
    EXPECT_LE(picture.IndexMap().Height(), 200);
    EXPECT_EQ(picture.Picture().Width(), picture.IndexMap().Width());
}

TEST(TIniPicRobustness, TruncationsAndFlippedBytes)
{
    for (const TRobustCase& c : RobustCases()) {
        SCOPED_TRACE(c.extension);
        const test::TScopedSettingsFile settings(test::SettingsWithFormats({c.body}));
        const std::size_t step = c.file.size() > 1024 ? 29 : 1;
        for (std::size_t length = 0; length <= c.file.size(); length += step)
            ExpectPicture(TBytes(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(length)), c.extension);
        for (std::size_t i = 0; i < c.file.size(); i += step * 7) {
            TBytes flipped = c.file;
            flipped[i] ^= 0xFF;
            ExpectPicture(flipped, c.extension);
        }
    }
}

}  // namespace
}  // namespace velkar
