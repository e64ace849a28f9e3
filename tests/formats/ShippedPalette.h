#pragma once

#include "TestSupport.h"
#include "core/C64Colours.h"
#include "core/SettingsLocation.h"

#include <gtest/gtest.h>

namespace velkar::test {

// Picture objects read their palette from velkar.ini when created: tests of picture classes point
// the settings file at the one the program ships.
class TShippedPaletteTest : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsFilePath(ShippedSettingsFile()); }
    void TearDown() override { SetSettingsFilePath({}); }

    // The colour the shipped default palette gives C64 colour index c.
    static TColour32 Colour(std::uint8_t c) { return ColourOfIndex(LoadDefaultPaletteTable(), c); }
};

}  // namespace velkar::test
