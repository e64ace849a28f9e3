#include "FormatTestSupport.h"
#include "formats/bitmap/TIniPic.h"

#include <algorithm>
#include <set>

namespace velkar {
namespace {

using test::TBytes;

// Misnamed files are read through the program's registry, as the program reads them.
class IdentifiedLayoutsTest : public test::TPictureTest {
protected:
    IdentifiedLayoutsTest()
    {
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
    }
    ~IdentifiedLayoutsTest() override { PictureRegistry().Clear(); }

    static std::unique_ptr<TGraphic> Load(const std::string& name, const TBytes& bytes)
    {
        const TPictureFormat* format = PictureRegistry().Find(name);
        EXPECT_NE(format, nullptr) << name;
        if (format == nullptr) return nullptr;
        auto picture = format->create();
        picture->LoadNamedStream(name, bytes);
        return picture;
    }
};

// Bytes of no picture in particular, with the layout's signature.
TBytes Fixture(const TIdentifiedLayout& layout, std::size_t length)
{
    TBytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>((i * 151 + 7) % 251);
    for (const TSignatureByte& byte : layout.signature) bytes[byte.offset] = byte.value;
    return bytes;
}

// The layout's signature in bytes of one value.
TBytes FilledFixture(const TIdentifiedLayout& layout, std::size_t length, std::uint8_t value)
{
    TBytes bytes(length, value);
    for (const TSignatureByte& byte : layout.signature) bytes[byte.offset] = byte.value;
    return bytes;
}

void ExpectReadAs(const TGraphic& misnamed, const TGraphic& named, const TIdentifiedLayout& layout)
{
    ASSERT_NE(misnamed.ReadAs(), nullptr);
    EXPECT_EQ(misnamed.ReadAs()->ClassName(), std::string(named.ClassName()));
    EXPECT_EQ(misnamed.IndexMap(), named.IndexMap());
    EXPECT_EQ(misnamed.Picture().Width(), named.Picture().Width());
    EXPECT_EQ(misnamed.LoadStatus(), named.LoadStatus());
    EXPECT_EQ(misnamed.IdentifiedLayoutName(), layout.name + " (." + layout.extension + ")");
}

// A file of the layout that its own class reads: the fixture at the first of the load addresses
// the C64 paint programs use that the class accepts; nullptr when it accepts none.
std::unique_ptr<TGraphic> LoadWithSomeLoadAddress(const TIdentifiedLayout& layout, TBytes& bytes,
                                                  std::unique_ptr<TGraphic> (*load)(const std::string&, const TBytes&))
{
    for (std::uint16_t address : {0x3C00, 0x3BFF, 0x4000, 0x2000, 0x6000, 0x5C00, 0x1800, 0xC000, 0x8000, 0x0801}) {
        if (bytes.size() < 2) break;
        if (std::none_of(layout.signature.begin(), layout.signature.end(),
                         [](const TSignatureByte& byte) { return byte.offset < 2; })) {
            bytes[0] = static_cast<std::uint8_t>(address & 0xFF);
            bytes[1] = static_cast<std::uint8_t>(address >> 8);
        }
        auto named = load("p." + layout.extension, bytes);
        if (named->LoadStatus() != TLoadStatus::Unrecognised) return named;
    }
    return nullptr;
}

// Every length a single layout has, in a file named as a Koala picture and as a Hires Manager one (a
// settings format and a class of its own rejecting it), reads as that layout named as itself.
TEST_F(IdentifiedLayoutsTest, AFileOfALayoutsOwnLengthReadsAsThatLayoutWhateverItsName)
{
    std::set<std::string> neverIdentified;
    for (const TIdentifiedLayout& layout : PictureRegistry().IdentifiedLayouts()) {
        bool identified = false;
        for (std::size_t length : layout.lengths) {
            TBytes bytes = Fixture(layout, length);
            if (PictureRegistry().IdentifiedLayoutOf(bytes) != &layout) continue;
            identified = true;
            auto named = LoadWithSomeLoadAddress(layout, bytes, &Load);
            // The sprite-FLI layouts reject files whose sprite pointers name blocks outside them;
            // bytes of $C0 name blocks inside every one of them.
            if (named == nullptr) {
                bytes = FilledFixture(layout, length, 0xC0);
                named = LoadWithSomeLoadAddress(layout, bytes, &Load);
            }
            ASSERT_NE(named, nullptr) << layout.extension << " rejects every " << length << "-byte fixture";
            for (const std::string name : {"p.kla", "p.him"}) {
                SCOPED_TRACE(name + " holding " + layout.extension + ", " + std::to_string(length) + " bytes");
                ExpectReadAs(*Load(name, bytes), *named, layout);
            }
        }
        if (!identified) neverIdentified.insert(layout.extension);
    }
    // Signature-only layouts have no length to try; every other one left out shares all its lengths.
    const std::set<std::string> shared{"fp2", "dlp", "ctm", "flf", "cgx", "fed", "him", "pp", "eci", "hle",
                                       "ihe", "ufl", "sh1", "sh2"};
    EXPECT_EQ(neverIdentified, shared);
}

// The shipped settings formats find their own misnamed files; no length here is one of theirs.
TEST_F(IdentifiedLayoutsTest, NoIdentifyingLengthIsASettingsLayoutsLength)
{
    for (const TIdentifiedLayout& layout : PictureRegistry().IdentifiedLayouts()) {
        for (std::size_t length : layout.lengths) {
            const auto picture = Load("p.koa", Fixture(layout, length));
            EXPECT_EQ(dynamic_cast<const TIniPic&>(*picture).ReadAsFileExt(), "") << length;
        }
    }
}

TEST_F(IdentifiedLayoutsTest, FilesTheirOwnClassReadsReadAsBefore)
{
    // An FLI-Designer picture as .fli; a packed FLI Graph file that happens to be 17409 bytes long;
    // a Koala picture.
    const auto& layouts = PictureRegistry().IdentifiedLayouts();
    TBytes fli = Fixture(layouts.front(), 17409);
    fli[0] = 0x00;
    fli[1] = 0x3C;
    TBytes koala(10003, 0);
    koala[1] = 0x60;
    for (const auto& [name, bytes] : {std::pair{"p.fli", fli}, {"p.bml", fli}, {"p.koa", koala}}) {
        SCOPED_TRACE(name);
        const auto picture = Load(name, bytes);
        EXPECT_EQ(picture->ReadAs(), nullptr);
        EXPECT_EQ(picture->IdentifiedLayoutName(), "");
        EXPECT_NE(picture->LoadStatus(), TLoadStatus::Unrecognised);
    }
}

// A length two layouts share, and a Hires Manager file (its signature within the Afli-Editor's
// length), stay rejected: black, read as nothing else.
TEST_F(IdentifiedLayoutsTest, ALengthTwoLayoutsShareIdentifiesNeither)
{
    TBytes him(16385, 0);
    him[1] = 0x40;
    him[3] = 0xFF;
    for (const TBytes& bytes : {TBytes(14770, 0), TBytes(33602, 0), TBytes(32770, 0), TBytes(16194, 0), him}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(PictureRegistry().IdentifiedLayoutOf(bytes), nullptr);
        const auto picture = Load("p.kla", bytes);
        EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Unrecognised);
        EXPECT_EQ(picture->ReadAs(), nullptr);
        EXPECT_EQ(picture->IdentifiedLayoutName(), "");
    }
}

// Layouts known by a signature, from real files where there are some.
TEST_F(IdentifiedLayoutsTest, SignedAndRealFilesReadAsWhatTheyAre)
{
    TBytes funpaint(33694, 0);
    funpaint[0] = 0xF0;
    funpaint[1] = 0x3F;
    const std::string signature = "FUNPAINT (MT) ";
    std::copy(signature.begin(), signature.end(), funpaint.begin() + 2);
    funpaint[40] = 0x5A;
    struct TCase {
        TBytes bytes;
        std::string extension;
    };
    std::vector<TCase> cases{{funpaint, "fp2"}};
    for (const char* sample : {"fd2/cbmgfx__stella.fd2", "ctm/rt__big_dypp_font_14_chars_56px.ctm", "flf/trse__brain.flf"}) {
        if (const auto path = test::Sample(sample); !path.empty())
            cases.push_back({ReadWholeFile(path), path.extension().string().substr(1)});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.extension);
        const TIdentifiedLayout* layout = PictureRegistry().IdentifiedLayoutOf(c.bytes);
        ASSERT_NE(layout, nullptr);
        const auto named = Load("p." + c.extension, c.bytes);
        ASSERT_NE(named->LoadStatus(), TLoadStatus::Unrecognised);
        ExpectReadAs(*Load("p.kla", c.bytes), *named, *layout);
    }
}

}  // namespace
}  // namespace velkar
