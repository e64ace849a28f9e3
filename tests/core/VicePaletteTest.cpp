/*
 * Checks the conversion of sixteen C64 colours between VICE palette text, palette files and the
 * strings kept in the settings file. Most tests are round trips: colours are written in one form,
 * read back and compared with the starting table, so a swapped channel or a lost digit shows up.
 * The rest feed in malformed text and check the line number and file name in the error. Import
 * joins both halves by parsing a palette file and appending it to the settings as a new numbered
 * section, and export goes the other way.
 */
#include "TestSupport.h"
#include "core/FileIo.h"
#include "core/TIniFile.h"
#include "core/VicePalette.h"

#include <gtest/gtest.h>

#include <string>

namespace velkar {
namespace {

// Sixteen distinct colours whose bytes use every digit position, including 00 and FF.
TC64Colours DistinctColours()
{
    // Red rises by 17, green falls by 16 and blue rises by 7, so no two channels run alike and a
    // swap can't go unnoticed. Colour 1 is 11 EF 08 in hexadecimal, colour 15 is FF 0F 6A.
    TC64Colours colours{};
    for (int c = 0; c < 16; ++c)
        colours[c] = Colour32(static_cast<std::uint8_t>(c * 17), static_cast<std::uint8_t>(255 - c * 16),
                              static_cast<std::uint8_t>(c * 7 + 1));
    return colours;
}

std::string SixteenLines(const std::string& line)
{
    std::string text;
    for (int c = 0; c < 16; ++c) text += line;
    return text;
}

TEST(VicePalette, ReadsCommentsThenSixteenColoursInC64Order)
{
    std::string text = "# a palette\n#\n";
    // The fourth value differs from line to line but has no part in the colours compared below.
    text += "00 00 00 0\nFF FF FF F\n68 37 2b 4\n";
    // Starts at 3 because three colours are already written; the parser insists on exactly
    // sixteen.
    for (int c = 3; c < 16; ++c) text += "10 20 30 8\n";
    const TC64Colours colours = ParseVicePalette(text);
    EXPECT_EQ(colours[0], Colour32(0, 0, 0));
    EXPECT_EQ(colours[1], Colour32(255, 255, 255));
    EXPECT_EQ(colours[2], Colour32(0x68, 0x37, 0x2B));  // lower-case digits too
    EXPECT_EQ(colours[15], Colour32(0x10, 0x20, 0x30));
}

TEST(VicePalette, WindowsLineEndsAndBlankLinesAreAccepted)
{
    std::string text = "# made elsewhere\r\n\r\n";
    for (int c = 0; c < 16; ++c) text += "01 02 03 0\r\n";
    EXPECT_EQ(ParseVicePalette(text)[9], Colour32(1, 2, 3));
}

TEST(VicePalette, WrittenFileReadsBackToTheSameColours)
{
    const TC64Colours colours = DistinctColours();
    EXPECT_EQ(ParseVicePalette(FormatVicePalette(colours)), colours);

    test::TTempDir folder;
    const auto file = folder.Path() / "mine.vpl";
    WriteVicePaletteFile(file, colours);
    EXPECT_EQ(ReadVicePaletteFile(file), colours);
}

TEST(VicePalette, MalformedFilesNameTheLine)
{
    const std::string good = "00 00 00 0\n";
    struct TCase {
        std::string text;
        std::string message;
    };
    const TCase cases[] = {
        {"# c\n" + good + "00 00 0\n" + SixteenLines(good), "line 3: expected red"},      // three values
        {good + "00 00 00 0 0\n", "line 2: expected red"},                               // five values
        {good + good + "0G 00 00 0\n", "line 3: expected red"},                          // not hexadecimal
        {good + "100 00 00 0\n", "line 2: expected red"},                                // more than a byte
        {good + "-1 00 00 0\n", "line 2: expected red"},                                 // a sign
        {"# only a comment\n", "line 2: the file ends after 0 of 16 colours"},           // no colours
        {SixteenLines(good).substr(0, 15 * good.size()), "line 16: the file ends after 15 of 16 colours"},
        {SixteenLines(good) + "# fine\n" + good, "line 18: more than 16 colours"},
    };
    for (const TCase& c : cases) {
        try {
            ParseVicePalette(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EPaletteFileError& error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the rest of the message is free to change.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

TEST(VicePalette, FileErrorsNameTheFile)
{
    test::TTempDir folder;
    const auto file = folder.Path() / "bad.vpl";
    const std::string text = "zz\n";
    WriteFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    try {
        ReadVicePaletteFile(file);
        ADD_FAILURE() << "accepted";
    } catch (const EPaletteFileError& error) {
        // The file reader puts the path in front of the parser's own message, which is compared in
        // full here.
        EXPECT_EQ(std::string(error.what()), file.string() + ": line 1: expected red, green, blue and a fourth value in hexadecimal");
    }
    // A file that can't be read raises the general file error, so callers can tell it from bad
    // contents.
    EXPECT_THROW(ReadVicePaletteFile(folder.Path() / "missing.vpl"), EFileError);
}

TEST(VicePalette, SettingsStringsAreBlueFirstAndBuildTheSameTable)
{
    const TC64Colours colours = DistinctColours();
    const TPaletteStrings strings = ColoursToPaletteStrings(colours);
    EXPECT_EQ(strings[1], "$0008EF11");  // red 11, green EF, blue 08, stored blue first
    EXPECT_EQ(PaletteTableToColours(BuildPaletteTable(strings)), colours);
}

TEST(VicePalette, AppendedPaletteBecomesTheNextSectionAndCounts)
{
    test::TTempDir folder;
    TIniFile ini(folder.Path() / "velkar.ini");
    // Only the count is set, with no Palette1 or Palette2 section, so the new number must come
    // from Num: 2 + 1 = 3.
    ini.WriteInteger("Palettes", "Num", 2);
    const TC64Colours colours = DistinctColours();
    EXPECT_EQ(AppendPalette(ini, "Imported", colours), 3);
    EXPECT_EQ(ini.ReadInteger("Palettes", "Num", 0), 3);
    EXPECT_EQ(ReadPaletteNames(ini).back(), "Imported");
    EXPECT_EQ(PaletteTableToColours(BuildPaletteTable(ReadPaletteStrings(ini, 3))), colours);
}

TEST(VicePalette, ImportedPaletteIsStoredInTheSettingsAndExportsTheSame)
{
    test::TTempDir folder;
    const auto settings = folder.Path() / "velkar.ini";
    {
        // The inner block ends this object's life before the import opens the same settings file.
        TIniFile ini(settings);
        ini.WriteInteger("Palettes", "Num", 1);
        ini.WriteString("Palette1", "Name", "First");
    }
    const TC64Colours colours = DistinctColours();
    WriteVicePaletteFile(folder.Path() / "Warm Tones.vpl", colours);

    // The palette is named after the file without its extension, and the result is its section
    // number, counted from 1. Export below takes the same number.
    EXPECT_EQ(ImportVicePalette(folder.Path() / "Warm Tones.vpl", settings), 2);
    // Opened afresh, so the names come from the file and not from an object still in memory.
    const TIniFile reread(settings);
    EXPECT_EQ(ReadPaletteNames(reread), (std::vector<std::string>{"First", "Warm Tones"}));

    ExportVicePalette(settings, 2, folder.Path() / "out.vpl");
    EXPECT_EQ(ReadVicePaletteFile(folder.Path() / "out.vpl"), colours);
}

TEST(VicePalette, BadImportLeavesTheSettingsAlone)
{
    test::TTempDir folder;
    const auto settings = folder.Path() / "velkar.ini";
    const std::string text = "# nothing\n";
    WriteFileAtomically(folder.Path() / "empty.vpl", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_THROW(ImportVicePalette(folder.Path() / "empty.vpl", settings), EPaletteFileError);
    // The settings file didn't exist before, so its absence shows that the palette is parsed
    // before anything is written.
    EXPECT_FALSE(PathExists(settings));
}

}  // namespace
}  // namespace velkar
