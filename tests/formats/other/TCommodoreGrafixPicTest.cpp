#include "../FormatTestSupport.h"
#include "formats/other/TCommodoreGrafixPic.h"

#include <string>

namespace velkar {
namespace {

using test::Decoded;
using test::TBytes;

class TCommodoreGrafixPicTest : public test::TPictureTest {};

void AppendWord(TBytes& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::uint8_t(value >> shift));
}

void AppendChunk(TBytes& file, const std::string& name, const TBytes& data)
{
    file.insert(file.end(), name.begin(), name.end());
    AppendWord(file, std::uint32_t(data.size()));
    file.insert(file.end(), data.begin(), data.end());
}

// The RIFF container around chunks, its length field right.
TBytes Riff(const TBytes& chunks)
{
    TBytes file{'R', 'I', 'F', 'F'};
    AppendWord(file, std::uint32_t(4 + chunks.size()));
    file.insert(file.end(), {'C', 'G', 'F', 'X'});
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

TBytes Format(std::uint8_t down, std::uint8_t across, std::uint8_t rows, std::uint8_t columns)
{
    return {down, across, 0, 0, std::uint8_t(down * across), 0, 0, 0, rows, columns, 4, 0};
}

// One frame of 1 x 2 cells: the bitmap's first line 00 01 10 11 in cell 0 and 11 01 10 00 in cell
// 1, screen bytes and colour bytes from the frame's number, background 6 + frame.
TBytes Frame(std::uint8_t number)
{
    TBytes frame(10 * 2 + 2, 0);
    frame[0] = 0b0001'1011;
    frame[8] = 0b1101'1000;
    frame[16] = std::uint8_t(0x12 + number);  // cell 0: high nibble 1, low 2 + number
    frame[17] = 0x34;
    frame[18] = std::uint8_t(0xF0 | (7 + number));  // cell 0's colour byte: low nibble only
    frame[19] = 0x0D;
    frame[21] = std::uint8_t(6 + number);
    return frame;
}

// Four frames of 1 x 2 cells in a 2 x 2 matrix, with a META chunk before and after the frames.
TBytes SampleFile()
{
    TBytes data;
    for (std::uint8_t n = 0; n < 4; ++n) {
        const TBytes frame = Frame(n);
        data.insert(data.end(), frame.begin(), frame.end());
    }
    TBytes chunks;
    AppendChunk(chunks, "META", {'b', 'y', ' ', 'x'});
    AppendChunk(chunks, "FRMT", Format(2, 2, 1, 2));
    AppendChunk(chunks, "DATA", data);
    AppendChunk(chunks, "META", {});
    return Riff(chunks);
}

TEST_F(TCommodoreGrafixPicTest, FramesFillTheirPlacesInTheMatrix)
{
    const auto picture = Decoded<TCommodoreGrafixPic>(SampleFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_EQ(picture.GetWidth(), 32);
    ASSERT_EQ(picture.GetHeight(), 16);
    // Frame n lies at cell row n / 2, cell columns 2 (n % 2) and 2 (n % 2) + 1.
    for (std::uint8_t n = 0; n < 4; ++n) {
        const int left = 16 * (n % 2);
        const int top = 8 * (n / 2);
        SCOPED_TRACE(int(n));
        EXPECT_EQ(test::IndexRow(picture, top, left, 16),
                  (TBytes{std::uint8_t(6 + n), std::uint8_t(6 + n), 1, 1, std::uint8_t(2 + n), std::uint8_t(2 + n),
                          std::uint8_t(7 + n), std::uint8_t(7 + n), 13, 13, 3, 3, 4, 4, std::uint8_t(6 + n), std::uint8_t(6 + n)}));
        EXPECT_EQ(picture.IndexMap().Value(left, top + 1), 6 + n);  // the background of the frame
    }
}

TEST_F(TCommodoreGrafixPicTest, EveryCheckOfTheContainer)
{
    const TBytes good = SampleFile();
    const auto withChunks = [](std::initializer_list<std::pair<std::string, TBytes>> chunks) {
        TBytes body;
        for (const auto& [name, data] : chunks) AppendChunk(body, name, data);
        return Riff(body);
    };
    const TBytes frames(4 * 22, 0);
    TBytes lengthField = good;
    lengthField[4] ^= 1;
    TBytes signature = good;
    signature[8] = 'X';
    TBytes pastTheEnd = good;
    pastTheEnd.resize(pastTheEnd.size() - 1);
    pastTheEnd[4] -= 1;
    const TBytes cases[] = {
        lengthField, signature, pastTheEnd,
        withChunks({{"FRMT", Format(2, 2, 1, 2)}, {"DATA", TBytes(4 * 22 - 1, 0)}}),   // data one short
        withChunks({{"DATA", frames}, {"FRMT", Format(2, 2, 1, 2)}}),                   // data before its format
        withChunks({{"FRMT", Format(2, 2, 1, 2)}, {"DATA", frames}, {"LIST", {}}}),     // an unknown chunk
        withChunks({{"FRMT", Format(2, 2, 1, 2)}, {"FRMT", Format(2, 2, 1, 2)}, {"DATA", frames}}),
        withChunks({{"FRMT", Format(2, 2, 1, 2)}}),                                     // no frames
        withChunks({{"FRMT", {2, 2, 0, 0, 3, 0, 0, 0, 1, 2, 4, 0}}, {"DATA", frames}}), // 3 frames of 2 x 2
        withChunks({{"FRMT", {2, 2, 0, 0, 4, 0, 0, 0, 1, 2, 5, 0}}, {"DATA", frames}}), // byte 10 not 4
        withChunks({{"FRMT", {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 0}}, {"DATA", {}}, {"META", TBytes(20, 0)}}),
        TBytes(good.begin(), good.begin() + 39),
    };
    for (const TBytes& bytes : cases) {
        const auto picture = Decoded<TCommodoreGrafixPic>(bytes);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised) << &bytes - cases;
        EXPECT_EQ(picture.GetWidth(), 0);
    }
    EXPECT_EQ(Decoded<TCommodoreGrafixPic>(withChunks({{"FRMT", Format(2, 2, 1, 2)}, {"DATA", frames}})).LoadStatus(),
              TLoadStatus::Ok);
    test::ExpectSurvivesDamage<TCommodoreGrafixPic>(good);
}

// Its signature names the format: a .cgx file under another name reads as Commodore Grafix.
TEST_F(TCommodoreGrafixPicTest, RegisteredAndKnownByItsSignature)
{
    PictureRegistry().Clear();
    RegisterBuiltInFormats(PictureRegistry());
    EXPECT_EQ(PictureRegistry().Find("x.CGX")->className, "TCommodoreGrafixPic");
    auto misnamed = PictureRegistry().Find("x.kla")->create();
    misnamed->LoadNamedStream("x.kla", SampleFile());
    PictureRegistry().Clear();
    ASSERT_NE(misnamed->ReadAs(), nullptr);
    EXPECT_EQ(misnamed->ReadAs()->ClassName(), std::string("TCommodoreGrafixPic"));
    EXPECT_EQ(misnamed->IdentifiedLayoutName(), "Commodore Grafix (.cgx)");
    EXPECT_EQ(misnamed->IndexMap(), Decoded<TCommodoreGrafixPic>(SampleFile()).IndexMap());
}

}  // namespace
}  // namespace velkar
