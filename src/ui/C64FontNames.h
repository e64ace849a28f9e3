#pragma once

namespace velkar {

// The two C64 fonts of the D64 directory list: the bitmap face "CBM-Directory-Charset/qz!" (file
// "cbmdir.fon") and the outline face "CBM-64" (file "cbm.ttf"). Code point n shows the glyph of
// directory byte n, so a C64 name is shown as its bytes taken as Latin-1 text.
inline constexpr const char* kDirectoryFontFamily = "CBM-Directory-Charset/qz!";
inline constexpr const char* kOutlineFontFamily = "CBM-64";
// Code point kLowerCaseSetBase + n shows byte n in the C64's lower/upper-case character set.
inline constexpr char16_t kLowerCaseSetBase = 0xE000;

}  // namespace velkar
