/*
 * Checks reading, writing and layering of settings files, mostly by writing a text, opening a
 * TIniFile on it and comparing values or the whole file afterwards. Changes are made in memory and
 * reach the disk through UpdateFile or the destructor, so the writing tests put the object in an
 * inner block and read the file after it closes. With a second path the object reads shipped
 * defaults beneath the user's file but writes to the user's file only.
 */
#include "TestSupport.h"
#include "core/TIniFile.h"

#include <gtest/gtest.h>

#include <thread>

namespace velkar {
namespace {

using test::ReadTextFile;
using test::TTempDir;
using test::WriteTextFile;

TEST(TIniFile, IntegerForms)
{
    TTempDir dir;
    WriteTextFile(dir / "a.ini", "[S]\ndec=42\nneg=-3\ndollar=$1F\nzerox=0x1f\nupperX=0X20\nbad=12x\nempty=\nspaced =  7  \n");
    const TIniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadInteger("S", "dec", 0), 42);
    EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -3);
    EXPECT_EQ(ini.ReadInteger("S", "dollar", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "zerox", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "upperX", 0), 32);
    // Text that is not a number gives the caller's default and raises nothing, and so do an empty
    // value and a missing key or section.
    EXPECT_EQ(ini.ReadInteger("S", "bad", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "empty", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "spaced", -1), 7);
    EXPECT_EQ(ini.ReadInteger("S", "missing", 99), 99);
    EXPECT_EQ(ini.ReadInteger("NoSection", "dec", 5), 5);
}

TEST(TIniFile, BooleansAreIntegers)
{
    TTempDir dir;
    WriteTextFile(dir / "a.ini", "[S]\none=1\nzero=0\nfive=5\nword=yes\n");
    const TIniFile ini(dir / "a.ini");
    EXPECT_TRUE(ini.ReadBool("S", "one", false));
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "five", false));
    // A word is not an integer, so the default decides. Asking with both defaults shows that "yes"
    // is not read as true.
    EXPECT_TRUE(ini.ReadBool("S", "word", true));
    EXPECT_FALSE(ini.ReadBool("S", "word", false));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
}

TEST(TIniFile, SectionsAndKeysIgnoreCase)
{
    TTempDir dir;
    WriteTextFile(dir / "a.ini", "[Format1]\nVRAm1=$1F40\n");
    const TIniFile ini(dir / "a.ini");
    for (const char* key : {"VRAm1", "VRam1", "vram1", "VRAM1"}) EXPECT_EQ(ini.ReadString("format1", key, ""), "$1F40");
    EXPECT_TRUE(ini.SectionExists("FORMAT1"));
    EXPECT_TRUE(ini.ValueExists("Format1", "vram1"));
}

TEST(TIniFile, CrlfAndLfBothRead)
{
    TTempDir dir;
    WriteTextFile(dir / "crlf.ini", "[A]\r\nx=1\r\ny=two words\r\n");
    // The last line has no line end and must still be read. In the other file no carriage return
    // may stay in the value.
    WriteTextFile(dir / "lf.ini", "[A]\nx=1\ny=two words");
    for (const char* name : {"crlf.ini", "lf.ini"}) {
        const TIniFile ini(dir / name);
        EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1) << name;
        EXPECT_EQ(ini.ReadString("A", "y", ""), "two words") << name;
    }
}

TEST(TIniFile, MissingFileReadsAsEmpty)
{
    TTempDir dir;
    const TIniFile ini(dir / "none.ini");
    EXPECT_EQ(ini.ReadString("A", "x", "fallback"), "fallback");
    EXPECT_TRUE(ini.ReadSections().empty());
}

TEST(TIniFile, ListsSectionsAndKeysInOrder)
{
    TTempDir dir;
    // [b] repeats [B] in another case. The section is listed once, in its first spelling, and its
    // keys come from the first block only, so "later" does not appear.
    WriteTextFile(dir / "a.ini", "; top\n[B]\nk2=1\nk1=2\n[A]\nz=1\n[b]\nlater=1\n");
    const TIniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(ini.ReadSection("b"), (std::vector<std::string>{"k2", "k1"}));
}

TEST(TIniFile, WritingKeepsCommentsOrderAndLineEnds)
{
    TTempDir dir;
    const auto path = dir / "a.ini";
    WriteTextFile(path, "; comment\r\n[Pos]\r\nTop=1\r\n\r\n[Other]\r\nunknown line\r\nk=v\r\n");
    {
        TIniFile ini(path);
        // Found without regard to case, the existing line keeps its own spelling "Top" and only
        // its value changes.
        ini.WriteInteger("pos", "top", 20);
        // A new key goes after the last key of its section and before the blank line, so the gap
        // between sections survives.
        ini.WriteBool("Pos", "Design", true);
        ini.WriteBool("Other", "Flag", false);
        // A new section is added at the end after a blank line, with the CRLF line ends the file
        // already uses.
        ini.WriteString("New", "Key", "value");
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadTextFile(path),
              "; comment\r\n[Pos]\r\nTop=20\r\nDesign=1\r\n\r\n[Other]\r\nunknown line\r\nk=v\r\nFlag=0\r\n\r\n"
              "[New]\r\nKey=value\r\n");
    const TIniFile reread(path);
    EXPECT_EQ(reread.ReadInteger("Pos", "Top", 0), 20);
    EXPECT_TRUE(reread.ReadBool("Pos", "Design", false));
}

TEST(TIniFile, DestructorWritesAndLeavesNoTemporaryFile)
{
    TTempDir dir;
    const auto path = dir / "a.ini";
    {
        TIniFile ini(path);
        ini.WriteString("A", "x", "1");
    }
    EXPECT_EQ(ReadTextFile(path), "[A]\nx=1\n");
    int files = 0;
    // A temporary file left behind by the write would make the count 2.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST(TIniFile, EraseSectionAndDeleteKey)
{
    TTempDir dir;
    const auto path = dir / "a.ini";
    WriteTextFile(path, "[A]\nx=1\ny=2\n[B]\nz=3\n");
    {
        TIniFile ini(path);
        // Section and key are matched without regard to case. Erasing a section also removes its
        // header line, as the expected text shows.
        ini.DeleteKey("a", "X");
        ini.EraseSection("b");
    }
    EXPECT_EQ(ReadTextFile(path), "[A]\ny=2\n");
}

TEST(TIniFile, AChangedFileTakesEffectAtTheNextRead)
{
    TTempDir dir;
    const auto path = dir / "a.ini";
    WriteTextFile(path, "[A]\nx=1\n");
    // The object lives for this one statement, so the read further down starts from a new one and
    // must not get the old content.
    EXPECT_EQ(TIniFile(path).ReadInteger("A", "x", 0), 1);
    // A different size changes the file's stamp even within one clock tick.
    WriteTextFile(path, "[A]\nx=1234\n");
    EXPECT_EQ(TIniFile(path).ReadInteger("A", "x", 0), 1234);
}

// The user's file over the shipped defaults: keys by key, lists joined, writes to the user's only.
class TLayeredIniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user's file lies in a subfolder that the temporary folder does not have yet.
        std::filesystem::create_directories(m_user.parent_path());
        WriteTextFile(m_defaults, "[Palettes]\nNum=2\nDefaultNum=1\n[Palette1]\nName=Shipped\n[Formats]\nNum=0\n");
        // The lower-case spellings differ from the shipped ones on purpose, so the layers must be
        // matched without regard to case.
        WriteTextFile(m_user, "[palettes]\ndefaultnum=2\n[Pos]\nSaveDir=/home\n");
    }
    // Must be declared before the two paths, because members are initialised in order and both
    // paths are built from it.
    TTempDir m_dir;
    std::filesystem::path m_defaults = m_dir / "shipped.ini";
    std::filesystem::path m_user = m_dir / "user" / "velkar.ini";
};

TEST_F(TLayeredIniFile, TheUsersKeysWinAndTheRestComeFromTheDefaults)
{
    const TIniFile ini(m_user, m_defaults);
    EXPECT_EQ(ini.ReadInteger("Palettes", "DefaultNum", 0), 2);
    EXPECT_EQ(ini.ReadInteger("Palettes", "Num", 0), 2);
    EXPECT_EQ(ini.ReadString("Palette1", "Name", "empty"), "Shipped");
    EXPECT_EQ(ini.ReadString("Pos", "SaveDir", ""), "/home");
    EXPECT_EQ(ini.ReadString("Palette9", "Name", "empty"), "empty");
    EXPECT_TRUE(ini.ValueExists("Formats", "Num"));
    EXPECT_TRUE(ini.SectionExists("Palette1"));
    // The user's sections come first, in the user's spelling, followed by those that only the
    // defaults have. Keys within a section are joined the same way.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"palettes", "Pos", "Palette1", "Formats"}));
    EXPECT_EQ(ini.ReadSection("Palettes"), (std::vector<std::string>{"defaultnum", "Num"}));
}

TEST_F(TLayeredIniFile, WritesAndErasesChangeOnlyTheUsersFile)
{
    const std::string shipped = ReadTextFile(m_defaults);
    {
        TIniFile ini(m_user, m_defaults);
        // Num exists only in the defaults, so the write adds it to the user's section instead of
        // changing the shipped line.
        ini.WriteInteger("Palettes", "Num", 1);
        ini.EraseSection("Palette1");  // the shipped section shows through
        ini.DeleteKey("Palettes", "DefaultNum");
    }
    EXPECT_EQ(ReadTextFile(m_defaults), shipped);
    EXPECT_EQ(ReadTextFile(m_user), "[palettes]\nNum=1\n[Pos]\nSaveDir=/home\n");
    const TIniFile ini(m_user, m_defaults);
    // With the user's 2 deleted, the shipped 1 shows again.
    EXPECT_EQ(ini.ReadInteger("Palettes", "DefaultNum", 0), 1);
    EXPECT_EQ(ini.ReadString("Palette1", "Name", ""), "Shipped");
}

TEST_F(TLayeredIniFile, AMissingUsersFileIsMadeWithItsFolderOnTheFirstWrite)
{
    // Neither folder on this path exists. Reading works all the same, from the defaults.
    const auto fresh = m_dir / "config" / "velkar" / "velkar.ini";
    {
        TIniFile ini(fresh, m_defaults);
        EXPECT_EQ(ini.ReadString("Palette1", "Name", ""), "Shipped");
        ini.WriteString("DirForm", "List1.Checked", "1");
    }
    // Only the written key is stored. Copying defaults into the user's file would hide later
    // changes to the shipped ones.
    EXPECT_EQ(ReadTextFile(fresh), "[DirForm]\nList1.Checked=1\n");
}

}  // namespace
}  // namespace velkar
