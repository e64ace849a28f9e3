#!/usr/bin/python3
"""Builds Velkar's two C64 fonts from the glyph data in data/fonts/.

  build_fonts.py GLYPH_DIR OUT_DIR

writes OUT_DIR/cbmdir.bdf (the bitmap face "CBM-Directory-Charset/qz!", turned into cbmdir.fon by
bdftopcf) and OUT_DIR/cbm.ttf (the outline face "CBM-64"). Code point n shows the glyph of byte n
as the C64 lists it in a directory: $20-$7F and $A0-$BF from the glyph files, $C0-$DF and $E0-$FE
repeating $60-$7F and $A0-$BE, $FF the glyph of $7E, and the control codes ($00-$1F, $80-$9F) in
reverse video, as the C64 shows them inside quotes. Code point U+E000 + n shows byte n in the C64's
other character set, the lower/upper-case one (glyphs-lower.txt holds the glyphs that differ).

  build_fonts.py --character-rom GLYPH_DIR OUT_FILE

writes the same glyphs as the C64's character ROM, a C++ source defining kCharacterRom: 4096 bytes,
the upper-case/graphics set and then the lower/upper-case set, each 256 characters of 8 bytes by
screen code (as the VIC-II reads them), codes $80-$FF the reversed copies of $00-$7F.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

PIXEL = 128          # font units per pixel in the outline font
CELL = 8             # pixels per glyph side
BASELINE_ROW = 7     # rows 0..6 stand on the baseline, row 7 hangs below it
LOWER_SET_BASE = 0xE000  # private-use code points of the lower/upper-case set
BITMAP_FAMILY = "CBM-Directory-Charset/qz!"
OUTLINE_FAMILY = "CBM-64"


def read_glyphs(path):
    glyphs = {}
    code = None
    rows = []
    with open(path, encoding="ascii") as source:
        for line in source:
            line = line.rstrip("\n")
            if not line or line.startswith("# "):  # glyph rows never hold a space
                continue
            if code is None or len(rows) == CELL:
                if code is not None:
                    glyphs[code] = rows
                code = int(line.split()[0], 16)
                rows = []
                continue
            if len(line) != CELL or set(line) - {"#", "."}:
                raise SystemExit(f"{path}: glyph {code:02X}: bad row {line!r}")
            rows.append([c == "#" for c in line])
    if code is not None:
        if len(rows) != CELL:
            raise SystemExit(f"{path}: glyph {code:02X}: {len(rows)} rows")
        glyphs[code] = rows
    return glyphs


def reverse(rows):
    return [[not pixel for pixel in row] for row in rows]


def full_table(glyphs):
    table = dict(glyphs)
    for code in range(0xC0, 0xE0):
        table[code] = glyphs[code - 0x60]
    for code in range(0xE0, 0xFF):
        table[code] = glyphs[code - 0x40]
    table[0xFF] = glyphs[0x7E]
    for code in range(0x00, 0x20):
        table[code] = reverse(glyphs[code + 0x40])
    for code in range(0x80, 0xA0):
        table[code] = reverse(glyphs[code - 0x20])
    missing = [f"{c:02X}" for c in range(256) if c not in table]
    if missing:
        raise SystemExit("glyphs missing: " + " ".join(missing))
    return table


def lower_case_set(glyphs, lower):
    """The glyphs by byte in the lower/upper-case set: its small letters where the other set has
    capitals, those capitals where the other set has graphics, and its own few graphics."""
    table = dict(glyphs)
    for code in range(0x41, 0x5B):
        table[code + 0x20] = glyphs[code]
    table.update(lower)
    return table


def write_bdf(table, path):
    lines = [
        "STARTFONT 2.1",
        "FONT -velkar-" + BITMAP_FAMILY + "-medium-r-normal--8-80-75-75-c-80-iso10646-1",
        "SIZE 8 75 75",
        "FONTBOUNDINGBOX 8 8 0 -1",
        "STARTPROPERTIES 8",
        'FOUNDRY "velkar"',
        f'FAMILY_NAME "{BITMAP_FAMILY}"',
        'WEIGHT_NAME "Medium"',
        "PIXEL_SIZE 8",
        "FONT_ASCENT 7",
        "FONT_DESCENT 1",
        'CHARSET_REGISTRY "ISO10646"',
        'CHARSET_ENCODING "1"',
        "ENDPROPERTIES",
        f"CHARS {len(table)}",
    ]
    for code in sorted(table):
        lines += [f"STARTCHAR c{code:04X}", f"ENCODING {code}", "SWIDTH 1000 0", "DWIDTH 8 0", "BBX 8 8 0 -1", "BITMAP"]
        for row in table[code]:
            lines.append(f"{sum(1 << (7 - x) for x, pixel in enumerate(row) if pixel):02X}")
        lines.append("ENDCHAR")
    lines.append("ENDFONT")
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def glyph_outline(rows):
    """One rectangle per run of set pixels in a row, drawn clockwise as TrueType wants."""
    pen = TTGlyphPen(None)
    for y, row in enumerate(rows):
        top = (BASELINE_ROW - y) * PIXEL
        bottom = top - PIXEL
        x = 0
        while x < CELL:
            if not row[x]:
                x += 1
                continue
            start = x
            while x < CELL and row[x]:
                x += 1
            left, right = start * PIXEL, x * PIXEL
            pen.moveTo((left, bottom))
            pen.lineTo((left, top))
            pen.lineTo((right, top))
            pen.lineTo((right, bottom))
            pen.closePath()
    return pen.glyph()


def write_ttf(table, path):
    names = [".notdef"] + [f"c{code:04X}" for code in sorted(table)]
    builder = FontBuilder(CELL * PIXEL, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({code: f"c{code:04X}" for code in sorted(table)})
    glyphs = {".notdef": glyph_outline([[False] * CELL for _ in range(CELL)])}
    glyphs.update({f"c{code:04X}": glyph_outline(rows) for code, rows in table.items()})
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (CELL * PIXEL, 0) for name in names})
    ascent = BASELINE_ROW * PIXEL
    descent = (CELL - BASELINE_ROW) * PIXEL
    builder.setupHorizontalHeader(ascent=ascent, descent=-descent)
    builder.setupNameTable({"familyName": OUTLINE_FAMILY, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, usWinAscent=ascent, usWinDescent=descent)
    builder.setupPost(isFixedPitch=1)
    builder.save(path)


def screen_code_byte(code):
    """The byte whose directory glyph the screen code shows: screen codes $00-$1F are the bytes
    $40-$5F, $20-$3F themselves, $40-$5F the bytes $60-$7F and $60-$7F the bytes $A0-$BF."""
    if code < 0x20:
        return code + 0x40
    if code < 0x40:
        return code
    if code < 0x60:
        return code + 0x20
    return code + 0x40


def rom_set(table):
    """One 2 KB character set by screen code; the upper half is the lower one reversed."""
    glyphs = [table[screen_code_byte(code)] for code in range(0x80)]
    glyphs += [reverse(rows) for rows in glyphs]
    return [sum(1 << (7 - x) for x, pixel in enumerate(row) if pixel) for rows in glyphs for row in rows]


def write_character_rom(upper, lower, path):
    data = rom_set(upper) + rom_set(lower)
    lines = [
        "// Generated by scripts/build_fonts.py from data/fonts/; do not edit.",
        "#include \"formats/CharacterRom.h\"",
        "",
        "namespace velkar {",
        "",
        f"const std::array<std::uint8_t, {len(data)}> kCharacterRom{{",
    ]
    for start in range(0, len(data), 16):
        lines.append("    " + ", ".join(f"0x{byte:02X}" for byte in data[start:start + 16]) + ",")
    lines += ["};", "", "}  // namespace velkar"]
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def both_sets(glyph_dir):
    glyphs = {}
    for name in ("glyphs-text.txt", "glyphs-graphics.txt"):
        glyphs.update(read_glyphs(os.path.join(glyph_dir, name)))
    upper = full_table(glyphs)
    lower = full_table(lower_case_set(glyphs, read_glyphs(os.path.join(glyph_dir, "glyphs-lower.txt"))))
    return upper, lower


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--character-rom":
        write_character_rom(*both_sets(sys.argv[2]), sys.argv[3])
        return
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    glyph_dir, out_dir = sys.argv[1], sys.argv[2]
    table, lower = both_sets(glyph_dir)
    table.update({LOWER_SET_BASE + code: rows for code, rows in lower.items()})
    os.makedirs(out_dir, exist_ok=True)
    write_bdf(table, os.path.join(out_dir, "cbmdir.bdf"))
    write_ttf(table, os.path.join(out_dir, "cbm.ttf"))


if __name__ == "__main__":
    main()
