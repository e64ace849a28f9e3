#include "TestSupport.h"
#include "convert/OpenPicture.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

// A picture of a named class: an 8 x 2 index map of the values 0..15.
template <const char* Name>
class TNamedPic : public TGraphicOf<TNamedPic<Name>> {
public:
    static constexpr const char* kClassName = Name;

protected:
    void DecodeStream(std::span<const std::uint8_t>) override
    {
        this->m_indexMap.SetSize(8, 2);
        for (int i = 0; i < 16; ++i) this->m_indexMap.Bits()[i] = static_cast<std::uint8_t>(i);
        this->m_picture.SetSize(8, 2);
        this->m_picture.Clear(Colour32(1, 2, 3));
    }
};

inline constexpr char kFli[] = "TFliPic";
inline constexpr char kMci[] = "TMciPic";
inline constexpr char kIni[] = "TIniPic";
inline constexpr char kPc[] = "TPcPic";

class OpenPictureTest : public ::testing::Test {
protected:
    test::TScopedSettingsFile m_settings{"[Palettes]\nNum=1\n[Palette1]\nc1=$00FFFFFF\nc6=$00FF0000\n"};
};

template <class TPic>
TPic Loaded(const std::string& name)
{
    TPic picture;
    picture.LoadNamedStream(name, std::vector<std::uint8_t>{0});
    return picture;
}

TEST_F(OpenPictureTest, StateByClass)
{
    const TOpenState fli = OpenStateFor(Loaded<TNamedPic<kFli>>("a.fli"), ".fli");
    EXPECT_TRUE(fli.paletteMapped);
    EXPECT_EQ(fli.colourCount, 16);
    EXPECT_EQ(fli.mode, TPictureMode::Fli);
    const TOpenState mci = OpenStateFor(Loaded<TNamedPic<kMci>>("a.mci"), ".mci");
    EXPECT_TRUE(mci.mixedColours);
    EXPECT_FALSE(mci.paletteMapped);
    EXPECT_EQ(mci.colourCount, 136);
    EXPECT_EQ(mci.mode, TPictureMode::MulticolourInterlace);
    const TOpenState ini = OpenStateFor(Loaded<TNamedPic<kIni>>("a.KOA"), ".KOA");
    EXPECT_EQ(ini.colourCount, 4);
    EXPECT_EQ(ini.formatName, ".koa");
}

TEST_F(OpenPictureTest, PcPicturesAreTrueColourAndNamedByFormat)
{
    const auto picture = Loaded<TNamedPic<kPc>>("a.png");
    for (const auto& [extension, name] : {std::pair{".BMP", "Windows-Bitmap"}, std::pair{".gif", "GIF"},
                                          std::pair{".jpeg", "JPEG"}, std::pair{".png", "PNG"}, std::pair{".Tif", "TIF"}}) {
        const TOpenState state = OpenStateFor(picture, extension);
        EXPECT_FALSE(state.hasIndexMap) << extension;
        EXPECT_EQ(state.colourCount, 256);
        EXPECT_EQ(state.mode, TPictureMode::TrueColour);
        EXPECT_EQ(state.formatName, name);
    }
}

TEST_F(OpenPictureTest, IndexMapIsDrawnThroughThePalette)
{
    TImageDocument document;
    ShowLoadedPicture(Loaded<TNamedPic<kFli>>("x.fli"), "/pics/x.fli", document);
    EXPECT_EQ(document.FileName(), "/pics/x.fli");
    EXPECT_EQ(document.SourceWidth(), 8);
    EXPECT_EQ(document.IndexMap().Value(1, 0), 1);
    EXPECT_EQ(document.Picture().Pixel(1, 0), Colour32(255, 255, 255));
    EXPECT_EQ(document.Picture().Pixel(6, 0), Colour32(0, 0, 255));

    TImageDocument pc;
    ShowLoadedPicture(Loaded<TNamedPic<kPc>>("x.png"), "x.png", pc);
    EXPECT_EQ(pc.Picture().Pixel(0, 0), Colour32(1, 2, 3));
    EXPECT_FALSE(pc.PaletteMapped());
}

}  // namespace
}  // namespace velkar
