// The packed multicolour programs: Drazpaint, Micro Illustrator, Boogie Down Paint, Zoomatic.
#include "../FormatTestSupport.h"
#include "formats/C64Bitmap.h"
#include "formats/bitmap/TBoogieDownPic.h"
#include "formats/bitmap/TDrazPaintPic.h"
#include "formats/bitmap/TMicroIllustratorPic.h"
#include "formats/bitmap/TZoomaticPic.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class PackedBitmapsTest : public test::TPictureTest {};

// The parts of a small picture: cell 0 shows every pair kind on its first line, cell 41 one pair
// of colour RAM on its line 3, and long runs everywhere else.
struct TParts {
    TBytes bitmap = TBytes(8000, 0);
    TBytes screen = TBytes(1000, 0);
    TBytes colour = TBytes(1000, 0);
    std::uint8_t background = 0x06;
};

TParts SampleParts()
{
    TParts parts;
    parts.bitmap[0] = 0b00'01'10'11;
    parts.bitmap[8 * 41 + 3] = 0b11'00'00'00;
    parts.screen[0] = 0x52;
    parts.colour[0] = 0x07;
    parts.colour[41] = 0x04;
    parts.screen[999] = 0xFE;  // bytes that some packers must escape
    parts.colour[998] = 0xFF;
    return parts;
}

void ExpectSamplePicture(const TGraphic& picture)
{
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{6, 6, 5, 5, 2, 2, 7, 7}));
    EXPECT_EQ(IndexRow(picture, 11, 8), (TBytes{4, 4, 6, 6, 6, 6, 6, 6}));
    EXPECT_EQ(IndexRow(picture, 1), TBytes(8, 6));
}

void Append(TBytes& to, const TBytes& part) { to.insert(to.end(), part.begin(), part.end()); }

// Koala Painter's memory without its load address.
TBytes KoalaMemory(const TParts& parts)
{
    TBytes memory;
    Append(memory, parts.bitmap);
    Append(memory, parts.screen);
    Append(memory, parts.colour);
    memory.push_back(parts.background);
    return memory;
}

// --- test packers, written from each program's rule ---

// Runs of 3 or more (up to limit) as makeRun(value, count); other bytes gathered into literals of
// up to literalLimit with makeLiteral, or one by one with makeLiteral of one byte.
using TRunWriter = std::function<void(TBytes&, std::uint8_t value, std::size_t count)>;
using TLiteralWriter = std::function<void(TBytes&, const TBytes& literal)>;
TBytes PackRuns(const TBytes& data, std::size_t limit, const TRunWriter& makeRun, std::size_t literalLimit,
                const TLiteralWriter& makeLiteral)
{
    TBytes packed;
    TBytes literal;
    const auto flush = [&] {
        if (!literal.empty()) makeLiteral(packed, literal);
        literal.clear();
    };
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        while (i + run < data.size() && data[i + run] == data[i] && run < limit) ++run;
        if (run >= 3) {
            flush();
            makeRun(packed, data[i], run);
        } else {
            for (std::size_t k = 0; k < run; ++k) {
                literal.push_back(data[i + k]);
                if (literal.size() == literalLimit) flush();
            }
        }
        i += run;
    }
    flush();
    return packed;
}

TBytes PackMicroIllustrator(const TBytes& data)
{
    return PackRuns(
        data, 127, [](TBytes& out, std::uint8_t value, std::size_t count) {
            out.insert(out.end(), {static_cast<std::uint8_t>(count), value});
        },
        127, [](TBytes& out, const TBytes& literal) {
            out.push_back(static_cast<std::uint8_t>(0x80 + literal.size()));
            Append(out, literal);
        });
}

TBytes PackBoogieDown4(const TBytes& data)
{
    return PackRuns(
        data, 255, [](TBytes& out, std::uint8_t value, std::size_t count) {
            out.insert(out.end(), {0xFF, static_cast<std::uint8_t>(count), value});
        },
        600, [](TBytes& out, const TBytes& literal) {
            out.insert(out.end(), {0xFE, static_cast<std::uint8_t>(literal.size() & 0xFF),
                                   static_cast<std::uint8_t>(literal.size() >> 8)});
            Append(out, literal);
        });
}

// --- the files ---

TBytes DrazPlain(const TParts& parts)
{
    TBytes file{0x00, 0x58};
    Append(file, parts.colour);
    file.resize(1026, 0);
    Append(file, parts.screen);
    file.resize(2050, 0);
    Append(file, parts.bitmap);
    file.push_back(parts.background);
    return file;
}

TBytes DrazPacked(const TParts& parts)
{
    constexpr std::string_view kSignature = "DRAZPAINT 1.4";
    TBytes file{0x00, 0x58};
    file.insert(file.end(), kSignature.begin(), kSignature.end());
    file.push_back(0xFE);  // the escape
    const TBytes plain = DrazPlain(parts);
    Append(file, test::PackEscapeRuns(TBytes(plain.begin() + 2, plain.end()), 0xFE));
    return file;
}

TBytes MilHeader(std::uint8_t mode, std::uint8_t background)
{
    TBytes header(22, 0);
    header[7] = mode;
    header[8] = background;
    return header;
}

TBytes MilRowOrder(const TParts& parts)
{
    TBytes data;
    Append(data, parts.screen);
    Append(data, parts.colour);
    Append(data, parts.bitmap);
    return data;
}

// Column by column: each column's even rows, then its odd ones.
TBytes MilColumnOrder(const TParts& parts)
{
    const auto byColumns = [](std::size_t rows, const std::function<std::uint8_t(std::size_t, std::size_t)>& at) {
        TBytes stored;
        for (std::size_t column = 0; column < 40; ++column) {
            for (std::size_t row = 0; row < rows; row += 2) stored.push_back(at(column, row));
            for (std::size_t row = 1; row < rows; row += 2) stored.push_back(at(column, row));
        }
        return stored;
    };
    TBytes data;
    Append(data, byColumns(25, [&](std::size_t c, std::size_t r) { return parts.screen[40 * r + c]; }));
    Append(data, byColumns(25, [&](std::size_t c, std::size_t r) { return parts.colour[40 * r + c]; }));
    Append(data, byColumns(200, [&](std::size_t c, std::size_t y) {
        return parts.bitmap[BitmapByteOf(8 * static_cast<int>(c), static_cast<int>(y))];
    }));
    return data;
}

TBytes MilFile(std::uint8_t mode, const TParts& parts)
{
    TBytes file = MilHeader(mode, parts.background);
    if (mode == 0) Append(file, MilRowOrder(parts));
    if (mode == 1) Append(file, PackMicroIllustrator(MilColumnOrder(parts)));
    if (mode == 2) Append(file, PackMicroIllustrator(MilRowOrder(parts)));
    return file;
}

TBytes BdpEscapeRuns(const TParts& parts)
{
    TBytes file{0x00, 0x60, 0x02, 0x04, 0x10, 0x36, 0x30, 0x30, 0xFE, 0x00};
    Append(file, test::PackEscapeRuns(KoalaMemory(parts), 0xFE));
    return file;
}

TBytes BdpVersion5(const TParts& parts)
{
    constexpr std::string_view kMark = "BDP 5.00";
    TBytes file{0x00, 0x60};
    file.insert(file.end(), kMark.begin(), kMark.end());
    file.insert(file.end(), {0xC1, 0xC3});  // the 8-bit and the 16-bit escape
    Append(file, test::PackEscapeRuns(KoalaMemory(parts), 0xC1));
    return file;
}

TBytes BdpVersion4(const TParts& parts)
{
    TBytes file{0x00, 0x60};
    Append(file, PackBoogieDown4(KoalaMemory(parts)));
    return file;
}

// Packed backwards: the memory reversed, packed forwards, and the result reversed again, with the
// escape as the file's last byte.
TBytes ZoomaticFile(const TParts& parts)
{
    TBytes memory = KoalaMemory(parts);
    std::reverse(memory.begin(), memory.end());
    TBytes packed = test::PackEscapeRuns(memory, 0xFE);
    std::reverse(packed.begin(), packed.end());
    TBytes file{0x00, 0x60};
    Append(file, packed);
    file.push_back(0xFE);
    return file;
}

struct TCase {
    const char* name;
    std::function<std::unique_ptr<TGraphic>()> create;
    TBytes file;
};

template <class TPic>
std::function<std::unique_ptr<TGraphic>()> Create()
{
    return [] { return std::make_unique<TPic>(); };
}

std::vector<TCase> Cases()
{
    const TParts parts = SampleParts();
    return {
        {"drz plain", Create<TDrazPaintPic>(), DrazPlain(parts)},
        {"drz packed", Create<TDrazPaintPic>(), DrazPacked(parts)},
        {"mil mode 0", Create<TMicroIllustratorPic>(), MilFile(0, parts)},
        {"mil mode 1", Create<TMicroIllustratorPic>(), MilFile(1, parts)},
        {"mil mode 2", Create<TMicroIllustratorPic>(), MilFile(2, parts)},
        {"bdp escape runs", Create<TBoogieDownPic>(), BdpEscapeRuns(parts)},
        {"bdp 5", Create<TBoogieDownPic>(), BdpVersion5(parts)},
        {"bdp 4", Create<TBoogieDownPic>(), BdpVersion4(parts)},
        {"zom", Create<TZoomaticPic>(), ZoomaticFile(parts)},
    };
}

TEST_F(PackedBitmapsTest, EveryVersionShowsThePicture)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto picture = c.create();
        picture->LoadFromStream(c.file);
        EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
        ExpectSamplePicture(*picture);
        // Nothing else: the rest of the picture is the background.
        const TByteMap& map = picture->IndexMap();
        EXPECT_EQ(std::count(map.Bits(), map.Bits() + 320 * 200, 6), 320 * 200 - 8);
    }
}

TEST_F(PackedBitmapsTest, MicroIllustratorColumnOrderReachesEveryCorner)
{
    TParts parts;
    parts.bitmap[BitmapByteOf(312, 199)] = 0b00'00'00'11;  // the last pair of the last line
    parts.bitmap[BitmapByteOf(8, 1)] = 0b11'00'00'00;      // an odd line
    parts.colour[999] = 0x0D;
    parts.colour[1] = 0x03;
    const auto picture = Decoded<TMicroIllustratorPic>(MilFile(1, parts));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 199, 312), (TBytes{6, 6, 6, 6, 6, 6, 13, 13}));
    EXPECT_EQ(IndexRow(picture, 1, 8), (TBytes{3, 3, 6, 6, 6, 6, 6, 6}));
}

TEST_F(PackedBitmapsTest, CutFilesKeepWhatUnpacked)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Zoomatic is unpacked from its end: cut at the front, it keeps the end of its memory (the
        // background) and loses the start of the bitmap. The others keep the start.
        const bool fromTheEnd = std::string_view(c.name) == "zom";
        TBytes cut = c.file;
        if (fromTheEnd)
            cut.erase(cut.begin() + 2, cut.begin() + 40);
        else
            cut.resize(cut.size() - 5);
        auto picture = c.create();
        picture->LoadFromStream(cut);
        EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Truncated);
        EXPECT_EQ(picture->GetWidth(), 320);
        EXPECT_EQ(IndexRow(*picture, 0, 2, 6), fromTheEnd ? TBytes(6, 6) : (TBytes{5, 5, 2, 2, 7, 7}));
    }
}

TEST_F(PackedBitmapsTest, FilesThatAreNotPictures)
{
    // Micro Illustrator knows modes 0 to 2; Boogie Down Paint 4 has no command $12; Zoomatic needs six bytes.
    TBytes mode3 = MilFile(2, SampleParts());
    mode3[7] = 3;
    EXPECT_EQ(Decoded<TMicroIllustratorPic>(mode3).LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(Decoded<TBoogieDownPic>(TBytes{0x00, 0x60, 0x12, 0xFF, 0x10, 0x01}).LoadStatus(),
              TLoadStatus::Unrecognised);
    EXPECT_EQ(Decoded<TZoomaticPic>(TBytes{0x00, 0x60, 1, 2, 3}).LoadStatus(), TLoadStatus::Unrecognised);
    // A plain Drazpaint file must have its length.
    TBytes longer = DrazPlain(SampleParts());
    longer.push_back(0);
    EXPECT_EQ(Decoded<TDrazPaintPic>(longer).LoadStatus(), TLoadStatus::Unrecognised);

    // Damage after the first command keeps what was unpacked.
    TBytes damaged = BdpVersion4(SampleParts());
    damaged.insert(damaged.begin() + 12, 0x12);
    EXPECT_EQ(Decoded<TBoogieDownPic>(damaged).LoadStatus(), TLoadStatus::Truncated);
}

TEST_F(PackedBitmapsTest, SurvivesDamage)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto check = [&](const TBytes& input) {
            auto picture = c.create();
            picture->LoadFromStream(input);
            EXPECT_EQ(picture->Picture().Width(), picture->IndexMap().Width());
            TBytes saved;
            picture->SaveToStream(saved);
        };
        for (std::size_t length = 0; length < c.file.size(); length += 7)
            check(TBytes(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(length)));
        for (std::size_t i = 0; i < c.file.size(); i += 3) {
            TBytes flipped = c.file;
            flipped[i] ^= 0xFF;
            check(flipped);
        }
    }
}

}  // namespace
}  // namespace velkar
