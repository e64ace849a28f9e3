/*
 * Saves a window's placement and some control values to an ini file and restores them into other
 * widgets. Each control is registered under a key before Save or Restore runs, and the form name
 * picks the ini section. Fresh widgets on the restoring side show that the values come from the
 * file.
 */
#include "TestSupport.h"
#include "core/TIniFile.h"
#include "ui/TFormStorage.h"

#include <QAction>
#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(TFormStorage, StoresPlacementAndListedValues)
{
    test::TTempDir dir;
    // The folder "sub" does not exist yet, so saving has to create it.
    const auto file = dir / "sub" / "velkar.ini";
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    QAction check("x", nullptr);
    check.setCheckable(true);
    check.setChecked(true);
    QComboBox box;
    box.addItems({"8", "18", "24"});
    box.setCurrentIndex(2);

    TFormStorage storage(file, "BatchForm");
    storage.AddChecked("quiet.Checked", &check);
    storage.AddText("SizeBox.Text", &box);
    storage.Save(&window);

    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("BatchForm", "quiet.Checked", ""), "1");
    EXPECT_EQ(ini.ReadString("BatchForm", "SizeBox.Text", ""), "24");
    // Stored as left, top, right, bottom: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(ini.ReadString("BatchForm", "NormPos", ""), "10,20,310,220");
    EXPECT_EQ(ini.ReadInteger("BatchForm", "ShowCmd", 0), 1);
    for (const char* key : {"Flags", "PixelsPerInch", "MinMaxPos"}) EXPECT_TRUE(ini.ValueExists("BatchForm", key)) << key;

    QWidget other;
    QAction otherCheck("y", nullptr);
    otherCheck.setCheckable(true);
    QComboBox otherBox;
    otherBox.addItems({"8", "18", "24"});
    // The section name differs in case from the saved one and must still match.
    TFormStorage restore(file, "batchform");
    restore.AddChecked("quiet.Checked", &otherCheck);
    restore.AddText("SizeBox.Text", &otherBox);
    restore.Restore(&other);
    EXPECT_TRUE(otherCheck.isChecked());
    EXPECT_EQ(otherBox.currentText(), "24");
    EXPECT_EQ(other.geometry(), QRect(10, 20, 300, 200));
}

TEST(TFormStorage, AbsentKeysLeaveControlsAlone)
{
    test::TTempDir dir;
    // The placement is unreadable and "ca.Checked" is missing, so neither geometry nor check mark
    // may change.
    test::WriteTextFile(dir / "v.ini", "[ImgForm]\nNormPos=garbage\n");
    QWidget window;
    window.setGeometry(1, 2, 50, 60);
    QAction check("x", nullptr);
    check.setCheckable(true);
    check.setChecked(true);
    TFormStorage storage(dir / "v.ini", "ImgForm");
    storage.AddChecked("ca.Checked", &check);
    storage.Restore(&window);
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(window.geometry(), QRect(1, 2, 50, 60));
}

}  // namespace
}  // namespace velkar
