/*
 * Checks how a loaded picture becomes what the window shows. DispatchRoutes turns an extension
 * into rows, LoadForRoute turns a row and a path into a picture, and ShowRoutedPicture puts that
 * picture into a TImageDocument under the row's name. OpenStateFor and ShowLoadedPicture are
 * tested on their own, and so is the paging of GEOS documents that hold several entries. Where
 * only the class of a picture matters, TNamedPic carries the class name and no real file is
 * needed. The shared PictureRegistry() is filled and cleared inside the one test that uses it; the
 * others work on local registries.
 */
#include "TestSupport.h"
#include "NamedPictures.h"
#include "convert/OpenPicture.h"
#include "core/EVelkarError.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/interlace/TFuckpaintPic.h"
#include "formats/interlace/TMciPic.h"
#include "formats/bitmap/TImageSystemPic.h"
#include "formats/geos/TScrapPages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velkar {
namespace {

using test::TNamedPic;


// A string literal cannot be a template argument, so each class name is an array with static
// storage that TNamedPic can take.
inline constexpr char kFli[] = "TFliPic";
inline constexpr char kMci[] = "TMciPic";
inline constexpr char kIni[] = "TIniPic";
inline constexpr char kPc[] = "TPcPic";

class OpenPictureTest : public ::testing::Test {
protected:
    // The settings write a colour with blue in the high byte: c6=$00FF0000 is the colour that
    // IndexMapIsDrawnThroughThePalette expects as Colour32(0, 0, 255). The white of c1 reads the
    // same either way, so c6 is the entry that would show a swapped byte order.
    test::TScopedSettingsFile m_settings{"[Palettes]\nNum=1\n[Palette1]\nc1=$00FFFFFF\nc6=$00FF0000\n"};
};

// Loads a picture from a single zero byte, so it suits only classes that need no real layout; here
// it is used with TNamedPic alone. The name matters more than the data, because it gives the
// picture its extension.
template <class TPic>
TPic Loaded(const std::string& name)
{
    TPic picture;
    picture.LoadNamedStream(name, std::vector<std::uint8_t>{0});
    return picture;
}

TEST_F(OpenPictureTest, StateByClass)
{
    // The class decides the state: the same one-byte content gives 16 palette colours for TFliPic
    // and mixed colours for TMciPic. The 136 there equals 16 * 17 / 2, the unordered pairs of 16
    // colours with a colour paired with itself included.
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
    // A settings format is named by its extension in lower case, however the file spells it.
    EXPECT_EQ(ini.formatName, ".koa");
}

// A .fp file is Fuckpaint's multicolour interlace unless it starts as a Funpainter 2 file; the
// window and velkar-cli info then name Funpainter 2 and open it as IFLI.
TEST_F(OpenPictureTest, FpFilesSayWhichFormatTheyWereReadAs)
{
    // All bytes are zero, so no signature can match. The empty text from ReadAsLayout means that
    // the file was read as what its extension says.
    TFuckpaintPic fuckpaint;
    fuckpaint.LoadNamedStream("a.fp", std::vector<std::uint8_t>(19266, 0));
    EXPECT_EQ(ReadAsLayout(fuckpaint), "");
    EXPECT_EQ(OpenStateFor(fuckpaint, ".fp").mode, TPictureMode::MulticolourInterlace);

    // Two bytes come before the signature, whose 14 characters, the trailing space included, then
    // fill bytes 2 to 15.
    std::vector<std::uint8_t> file{0xF0, 0x3F};
    const std::string signature = "FUNPAINT (MT) ";
    file.insert(file.end(), signature.begin(), signature.end());
    // Growing the vector keeps the 16 bytes written so far and pads the rest with zeros up to the
    // full file length.
    file.resize(33694, 0);
    TFuckpaintPic funpainter;
    funpainter.LoadNamedStream("a.fp", file);
    EXPECT_EQ(ReadAsLayout(funpainter), "Funpainter 2 (.fp2)");
    // The extension passed is still .fp, so the mode and the name IFLI can only come from what the
    // picture found in its data.
    const TOpenState state = OpenStateFor(funpainter, ".fp");
    EXPECT_EQ(state.mode, TPictureMode::InterlacedFli);
    EXPECT_EQ(state.formatName, "IFLI");
    EXPECT_TRUE(state.mixedColours);
}

// A Multicolor-Interlace picture named .cdu is read as one: the window opens it as that class
// opens, names its layout by extension, and velkar-cli info says which layout it was.
TEST_F(OpenPictureTest, AFileReadAsTheLayoutItsLengthIdentifiesOpensAsThatLayout)
{
    // This registry is shared by the whole process. It is emptied first so that nothing registered
    // earlier takes part, and emptied again once both files are loaded; the checks below need only
    // the two loaded pictures.
    PictureRegistry().Clear();
    RegisterBuiltInFormats(PictureRegistry());
    std::vector<std::uint8_t> file(19434, 0);
    // Every other byte is zero, so apart from the name only the length and this byte can tell the
    // layouts apart.
    file[1] = 0x9C;
    auto misnamed = PictureRegistry().Find("a.cdu")->create();
    misnamed->LoadNamedStream("a.cdu", file);
    TMciPic named;
    named.LoadNamedStream("a.mci", file);
    PictureRegistry().Clear();
    EXPECT_EQ(ReadAsLayout(*misnamed), "Multicolor-Interlace (.mci)");
    const TOpenState state = OpenStateFor(*misnamed, ".cdu");
    const TOpenState expected = OpenStateFor(named, ".mci");
    EXPECT_EQ(state.mode, expected.mode);
    EXPECT_EQ(state.mixedColours, expected.mixedColours);
    EXPECT_EQ(state.colourCount, expected.colourCount);
    EXPECT_EQ(state.formatName, ".mci");
    // The same bytes must decode to the same picture under either name; equal modes and colour
    // counts alone would not show that.
    EXPECT_EQ(misnamed->IndexMap(), named.IndexMap());
}

// The last interlaced editors open by their extensions and show their index maps as mixed colours;
// a 30738-byte .ish is read by the Image System class as the interlaced picture it is.
TEST_F(OpenPictureTest, NarrowInterlacedPicturesOpenAsMixedColours)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    const std::pair<const char*, const char*> rows[] = {
        {".esh", "TSuperHiresInterlacePic"}, {".SHI", "TSuperHiresInterlacePic"}, {".sif", "TSuperHiresInterlacePic"},
        {".ile", "TCharsetInterlacePic"},    {".mle", "TCharsetInterlacePic"},    {".uif", "TUifliPic"},
        {".MUI", "TMufliInterlacePic"},
    };
    // Each extension is followed through three places that have to agree: the dispatch row, the
    // registry entry and the open state. The mixed case of the rows (.SHI, .MUI) checks that all
    // three ignore case.
    for (const auto& [extension, className] : rows) {
        SCOPED_TRACE(extension);
        const auto routes = DispatchRoutes(extension, {});
        // This has to stop the test, since routes[0] on an empty vector is undefined. The trace
        // above tells which row failed.
        ASSERT_EQ(routes.size(), 1u);
        EXPECT_EQ(routes[0].className, className);
        const TPictureFormat* format = registry.Find(std::string("a") + extension);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->className, className);
        const auto picture = format->create();
        // One buffer of 4098 zero bytes serves all rows, because only the flags of the state are
        // checked and no pixels.
        picture->LoadNamedStream(std::string("a") + extension, std::vector<std::uint8_t>(4098, 0));
        const TOpenState state = OpenStateFor(*picture, extension);
        EXPECT_TRUE(state.mixedColours);
        EXPECT_FALSE(state.paletteMapped);
    }

    TImageSystemPic ish;
    ish.LoadNamedStream("a.ish", std::vector<std::uint8_t>(30738, 0));
    EXPECT_TRUE(OpenStateFor(ish, ".ish").mixedColours);
    // The same object is loaded a second time, so the mixed state of the first load must not
    // survive: the shorter file has to come out as a palette picture.
    ish.LoadNamedStream("a.ish", std::vector<std::uint8_t>(9194, 0));
    const TOpenState hires = OpenStateFor(ish, ".ish");
    EXPECT_FALSE(hires.mixedColours);
    EXPECT_TRUE(hires.paletteMapped);
}

TEST_F(OpenPictureTest, PcPicturesAreTrueColourAndNamedByFormat)
{
    // The picture is loaded once, as a.png, yet each row below expects another format name. The
    // name therefore follows the extension handed to OpenStateFor, in any case, and not the file
    // the picture came from.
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
    // Column 1 of the top row holds index 1 and shows c1, white; column 6 shows c6, blue. This
    // ties the index map, the palette of the fixture and the drawn picture together.
    ShowLoadedPicture(Loaded<TNamedPic<kFli>>("x.fli"), "/pics/x.fli", document);
    EXPECT_EQ(document.FileName(), "/pics/x.fli");
    EXPECT_EQ(document.SourceWidth(), 8);
    EXPECT_EQ(document.IndexMap().Value(1, 0), 1);
    EXPECT_EQ(document.Picture().Pixel(1, 0), Colour32(255, 255, 255));
    EXPECT_EQ(document.Picture().Pixel(6, 0), Colour32(0, 0, 255));

    TImageDocument pc;
    ShowLoadedPicture(Loaded<TNamedPic<kPc>>("x.png"), "x.png", pc);
    // Without an index map the picture's own pixels are shown, so this colour is one that the
    // palette of the fixture does not define.
    EXPECT_EQ(pc.Picture().Pixel(0, 0), Colour32(1, 2, 3));
    EXPECT_FALSE(pc.PaletteMapped());
}


// --- the dispatch table ---

std::vector<std::string> RowClasses(const std::vector<TOpenRoute>& routes)
{
    std::vector<std::string> classes;
    // A RegistryPicture row accepts whichever class the registry returns, so its class name is
    // replaced by "any" and not compared.
    for (const TOpenRoute& route : routes) classes.push_back(route.load == TLoadRoute::RegistryPicture ? "any" : route.className);
    return classes;
}

TEST(DispatchRoutes, ExactRowsOpenOnlyTheirSpellingsTheOthersAnyCase)
{
    using V = std::vector<std::string>;
    // Exact rows list their spellings: .GEO and .geo open but .Geo gives no row. Other rows fold
    // case, as .Fun, .Hfd and .Nup show. Unknown and empty extensions give an empty list and not
    // an error.
    const struct {
        const char* extension;
        V classes;
    } cases[] = {
        {".GEO", V{"TGeoPic"}},  {".geo", V{"TGeoPic"}},    {".Geo", V{}},           {".PNG", V{"any"}},
        {".png", V{"any"}},      {".Bmp", V{}},             {".BMP", V{"any"}},      {".bmp", V{"any"}},
        {".JPEG", V{"any"}},     {".Jpg", V{}},             {".AMI", V{"TAmicaPic"}}, {".Ami", V{}},
        {".4BT", V{"TGodPic"}},  {".4Bt", V{}},             {".FLI", V{"TFliPic"}},  {".Fun", V{"TIfliPic"}},
        {".DRL", V{"TMciPic"}},  {".bfli", V{"TBfliPic"}},  {".ps", V{"TPShopPic"}}, {".HFC", V{"TAfliPic"}},
        {".Hfd", V{"TAfliPic"}},  {".Nup", V{"TNufliPic"}}, {".UFL", V{"TUfliPic"}}, {".fpr", V{"TFliProfiPic"}}, {".FP", V{"TFuckpaintPic"}}, {".hcb", V{"THcbPic"}},
        {".Muf", V{"TMufliPic"}}, {".mup", V{"TMufliPic"}}, {".XFL", V{"TXfliPic"}}, {".cgx", V{"TCommodoreGrafixPic"}},
        {".koa", V{}},           {"", V{}},                 {".d64", V{}},
    };
    // The second argument is the list of settings formats. It is empty here, which is why .koa
    // finds no row in this table although it is a row in the settings test below.
    for (const auto& c : cases) EXPECT_EQ(RowClasses(DispatchRoutes(c.extension, {})), c.classes) << c.extension;
}

TEST(DispatchRoutes, OwnersAndRowDetails)
{
    const auto amica = DispatchRoutes(".ami", {});
    ASSERT_EQ(amica.size(), 1u);
    EXPECT_EQ(amica[0].owner, TWindowOwner::Frame);
    EXPECT_EQ(amica[0].load, TLoadRoute::Direct);
    const auto ifli = DispatchRoutes(".gun", {});
    ASSERT_EQ(ifli.size(), 1u);
    EXPECT_EQ(ifli[0].owner, TWindowOwner::Browser);
    EXPECT_EQ(ifli[0].load, TLoadRoute::Registry);
    // Only the taller FLI variant asks for the larger map; RoutedPicturesTakeTheRowsNameAndMapSize
    // shows the size that .bfl gets.
    EXPECT_TRUE(DispatchRoutes(".bfl", {})[0].tallIndexMap);
    EXPECT_FALSE(DispatchRoutes(".fli", {})[0].tallIndexMap);
    EXPECT_TRUE(DispatchRoutes(".GEO", {})[0].stepsScraps);
    EXPECT_EQ(DispatchRoutes(".tga", {})[0].owner, TWindowOwner::Browser);
}

TEST(DispatchRoutes, SettingsFormatsMatchAnyCaseAndTheLastEntryCounts)
{
    // .KOA and .koa are the same format once case is ignored. They must give one route, not two,
    // and the route takes the spelling of the later entry.
    const std::vector<std::string> formats{".KOA", ".art", ".koa"};
    const auto routes = DispatchRoutes(".KOA", formats);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].className, "TIniPic");
    EXPECT_EQ(routes[0].formatName, ".koa");
    EXPECT_EQ(routes[0].owner, TWindowOwner::Browser);
    // A settings format may share an extension with a built-in row: both open.
    EXPECT_EQ(RowClasses(DispatchRoutes(".fli", {".FLI"})), (std::vector<std::string>{"TFliPic", "TIniPic"}));
    EXPECT_TRUE(DispatchRoutes(".koa", {".kla"}).empty());
}

TEST(SettingsFormatExtensions, ReadsTheFileExtsInOrder)
{
    // The extensions come back as written, .KOA in capitals included; ignoring case is left to
    // DispatchRoutes.
    test::TScopedSettingsFile settings{"[Formats]\nNum=2\n[Format1]\nFileExt=.KOA\nName=Koala\n[Format2]\nFileExt=.art\n"};
    EXPECT_EQ(SettingsFormatExtensions(), (std::vector<std::string>{".KOA", ".art"}));
}

inline constexpr char kGod[] = "TGodPic";
inline constexpr char kAmica[] = "TAmicaPic";
inline constexpr char kBfli[] = "TBfliPic";

// Provides a small registry and files to load through it. TAmicaPic is registered for "pic" while
// its file is a.ami, so a lookup by extension cannot find it and only a lookup by class can.
class LoadForRouteTest : public OpenPictureTest {
protected:
    LoadForRouteTest()
    {
        m_registry.Register<TNamedPic<kFli>>("fli", "FLI");
        m_registry.Register<TNamedPic<kGod>>("4bt", "GoDot");
        m_registry.Register<TNamedPic<kAmica>>("pic", "Amica by another name");
        // One character is enough as content, since these tests check which class is chosen and
        // not what it decodes. The members are built before this body runs, so the directory
        // already exists.
        test::WriteTextFile(m_dir / "a.fli", "x");
        test::WriteTextFile(m_dir / "a.4bt", "x");
        test::WriteTextFile(m_dir / "a.ami", "x");
    }
    test::TTempDir m_dir;
    TPictureRegistry m_registry;
};

TEST_F(LoadForRouteTest, RegistryRowsRequireTheirClass)
{
    EXPECT_STREQ(LoadForRoute(DispatchRoutes(".fli", {})[0], m_dir / "a.fli", m_registry)->ClassName(), "TFliPic");
    // A GoDot file that the registry reads with another class is refused.
    TOpenRoute route = DispatchRoutes(".fli", {})[0];
    try {
        // The registry goes by the extension and returns TGodPic, while the row asks for TFliPic.
        // The message must name both formats, the one found and the one expected.
        LoadForRoute(route, m_dir / "a.4bt", m_registry);
        FAIL() << "another class was accepted";
    } catch (const EVelkarError& error) {
        EXPECT_STREQ(error.what(), "Invalid class typecast: a.4bt is read as GoDot (.4bt), not as FLI (.fli)");
    }
    // The PC rows take whatever class the registry has.
    route.load = TLoadRoute::RegistryPicture;
    // The row still carries the class name TFliPic; only its load kind has changed. The class
    // check thus belongs to the load kind, not to the name in the row.
    EXPECT_STREQ(LoadForRoute(route, m_dir / "a.4bt", m_registry)->ClassName(), "TGodPic");
}

TEST_F(LoadForRouteTest, DirectRowsLoadWithTheirClassWhateverTheExtension)
{
    const auto picture = LoadForRoute(DispatchRoutes(".ami", {})[0], m_dir / "a.ami", m_registry);
    EXPECT_STREQ(picture->ClassName(), "TAmicaPic");
    EXPECT_EQ(picture->FileExtension(), ".ami");
    try {
        // The file exists, so the error comes from the class of the .nsr row, which this registry
        // does not hold.
        LoadForRoute(DispatchRoutes(".nsr", {})[0], m_dir / "a.ami", m_registry);
        ADD_FAILURE() << "a class the registry lacks loaded";
    } catch (const EVelkarError& error) {
        EXPECT_STREQ(error.what(), "No picture format of this program reads a.ami");
    }
}

TEST_F(OpenPictureTest, RoutedPicturesTakeTheRowsNameAndMapSize)
{
    TImageDocument koala;
    // The file is A.KOA and the settings entry .koa; the document shows the spelling of the entry.
    ShowRoutedPicture(Loaded<TNamedPic<kIni>>("A.KOA"), DispatchRoutes(".KOA", {".koa"})[0], "/p/A.KOA", koala);
    EXPECT_EQ(koala.FormatName(), ".koa");
    EXPECT_EQ(koala.ColourCount(), 4);
    EXPECT_TRUE(koala.PaletteMapped());

    TImageDocument bfli;
    ShowRoutedPicture(Loaded<TNamedPic<kBfli>>("a.bfl"), DispatchRoutes(".bfl", {})[0], "a.bfl", bfli);
    EXPECT_EQ(bfli.IndexMap().Width(), kBfliMapWidth);
    EXPECT_EQ(bfli.IndexMap().Height(), kBfliMapHeight);
    // Column 7 still belongs to the loaded picture, and column 8 lies just right of it. The larger
    // map keeps the picture at its top left and fills the rest with 0.
    EXPECT_EQ(bfli.IndexMap().Value(7, 1), 15);
    EXPECT_EQ(bfli.IndexMap().Value(8, 1), 0);
    EXPECT_EQ(bfli.SourceHeight(), kBfliMapHeight);

    // A C64 class read through a PC row is shown as the picture it rendered.
    TImageDocument pc;
    // The PC row overrides what the class would give by itself: TFliPic alone opens with 16
    // palette colours, here it has 256 and the name PNG.
    ShowRoutedPicture(Loaded<TNamedPic<kFli>>("a.png"), DispatchRoutes(".png", {})[0], "a.png", pc);
    EXPECT_EQ(pc.ColourCount(), 256);
    EXPECT_EQ(pc.FormatName(), "PNG");
    EXPECT_EQ(pc.Picture().Pixel(0, 0), Colour32(1, 2, 3));
}

// A GEOS document of a given kind and entry count.
class TAlbumPic : public TGraphicOf<TAlbumPic>, public TScrapPages {
public:
    // Uses the name of the GEOS class, so code that goes by class name treats this picture as a
    // GEOS document.
    static constexpr const char* kClassName = "TGeoPic";
    std::string kind;
    std::uint8_t count = 0;
    // These two start at the opposite of what a pager must have, index 1 and no first scrap, so
    // the checks in ScrapStepping fail if MakeScrapPager leaves out either setter.
    std::uint8_t index = 0;
    bool showFirst = true;

    const std::string& Kind() const override { return kind; }
    void SetKind(std::string k) override { kind = std::move(k); }
    std::uint8_t ScrapCount() const override { return count; }
    void SetScrapIndex(std::uint8_t i) override { index = i; }
    void SetShowFirstScrap(bool s) override { showFirst = s; }

protected:
    // Has to be defined for the class to be instantiated; the tests set the fields directly and
    // load no data.
    void DecodeStream(std::span<const std::uint8_t>) override {}
};

TEST(ScrapStepping, OnlyDocumentsOfSeveralEntries)
{
    // Both conditions have to hold: a kind that can have several entries, and at least two of
    // them. An album of one entry does not step, nor does a GeoPaint document that reports five.
    const struct {
        const char* kind;
        std::uint8_t count;
        bool steps;
    } cases[] = {{"GeoAlbum 2.1", 3, true}, {"GeoWrite-Picture", 2, true}, {"GeoAlbum 1.0", 1, false},
                 {"GeoAlbum 1.0", 0, false}, {"GeoPaint", 5, false},       {"GeoScrap", 2, false}};
    for (const auto& c : cases) {
        TAlbumPic album;
        album.kind = c.kind;
        album.count = c.count;
        EXPECT_EQ(ScrapSteppingApplies(album), c.steps) << c.kind << " " << int(c.count);
        const auto pager = MakeScrapPager(album);
        // Ends the test if there is a pager where none belongs or the other way round, so below a
        // null pager only means a document that does not step.
        ASSERT_EQ(pager != nullptr, c.steps);
        if (!pager) continue;
        // The cast to a reference throws if the pager has another class, so it also checks that
        // the pager is of the same class as the document.
        const auto& pages = dynamic_cast<const TAlbumPic&>(*pager);
        EXPECT_EQ(pages.kind, c.kind);
        EXPECT_EQ(pages.index, 1);
        EXPECT_FALSE(pages.showFirst);
    }
    // A picture without scrap pages must be accepted by these functions and count as having no
    // entries.
    EXPECT_FALSE(ScrapSteppingApplies(Loaded<TNamedPic<kFli>>("a.fli")));
    EXPECT_EQ(ScrapCountOf(Loaded<TNamedPic<kFli>>("a.fli")), 0);
}

// A document of several pictures that holds none says so; everything else has nothing to add.
TEST(ScrapStepping, ADocumentWithoutPicturesSaysSo)
{
    // The text depends on the kind and on a count of 0. No text is std::nullopt and not an empty
    // string, so a caller can test for it.
    const struct {
        const char* kind;
        std::uint8_t count;
        std::optional<std::string> text;
    } cases[] = {{"GeoWrite-Picture", 0, "geoWrite document without pictures, nothing to show"},
                 {"GeoAlbum 1.0", 0, "photo album without pictures, nothing to show"},
                 {"GeoAlbum 2.1", 0, "photo album without pictures, nothing to show"},
                 {"GeoWrite-Picture", 1, std::nullopt},
                 {"GeoAlbum 2.1", 4, std::nullopt},
                 {"GeoPaint", 0, std::nullopt},
                 {"GeoScrap", 0, std::nullopt}};
    for (const auto& c : cases) {
        TAlbumPic album;
        album.kind = c.kind;
        album.count = c.count;
        EXPECT_EQ(NoScrapsText(album), c.text) << c.kind << " " << int(c.count);
    }
    EXPECT_EQ(NoScrapsText(Loaded<TNamedPic<kFli>>("a.fli")), std::nullopt);
}

}  // namespace
}  // namespace velkar
