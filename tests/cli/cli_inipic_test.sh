#!/usr/bin/env bash
# velkar-cli on settings-defined formats: a two-bitmap interlaced picture holds mixed-colour indices
# and is rendered through the mixed-colour table, not the palette.
set -u
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The shipped palettes, and one two-bitmap format without a load address, 8 lines high.
sed '/^\[Formats\]/,$d' "$(dirname "$cli")/velkar.ini" >"$work/velkar.ini"
cat >>"$work/velkar.ini" <<'INI'
[Formats]
Num=1
[Format1]
FileExt=.two
Name=Two bitmaps
Bitmap1Yes=1
Bitmap1=2
Bitmap2Yes=1
Bitmap2=500
CRamYes=1
CRAm=1001
BRam1Yes=1
BRAm1=2000
PixelsVarYes=1
PixelsX=160
PixelsY=8
INI
# Pixel pair 0 of frame 1 shows the colour RAM (white), frame 2 the background (black).
python3 -c "
import sys
data = bytearray(3000)
data[0] = 0xC0
data[1000] = 0x01
open(sys.argv[1], 'wb').write(data)" "$work/picture.two"

"$cli" --ini "$work/velkar.ini" info "$work/picture.two" >"$work/out" 2>"$work/err" || fail "info: $(cat "$work/err")"
grep -qF "TIniPic	320x200" "$work/out" || fail "info: $(cat "$work/out")"

"$cli" --ini "$work/velkar.ini" render "$work/picture.two" -o "$work/out.png" --index "$work/out.pgm" \
    2>"$work/err" || fail "render: $(cat "$work/err")"
# White in frame 1 (rank 15) with black in frame 2 (rank 0): mixed-colour index 240, colour $888888.
python3 - "$work/out.png" "$work/out.pgm" <<'PY' || fail "render: wrong first pixel"
import struct, sys, zlib
png = open(sys.argv[1], 'rb').read()
pos, idat, header = 8, b'', None
while pos < len(png):
    length, kind = struct.unpack('>I4s', png[pos:pos + 8])
    body = png[pos + 8:pos + 8 + length]
    if kind == b'IHDR': header = struct.unpack('>IIBB', body[:10])
    if kind == b'IDAT': idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
first = tuple(raw[1:4])  # after row 0's filter byte; every filter leaves row 0's first pixel as it is
pgm = open(sys.argv[2], 'rb').read()
index = pgm[len(b'P5\n320 8\n255\n')]
print('png', header, first, 'index', index)
sys.exit(0 if first == (0x88, 0x88, 0x88) and index == 240 and header[1] == 8 else 1)
PY

# With the shipped descriptions: a 10018-byte file named .aas is Advanced Art Studio, and info says
# which layout it was read as; a Koala picture saved at $2F38 reads without a warning.
shipped="$(dirname "$cli")/velkar.ini"
python3 -c "
import sys
ocp = bytearray(10018); ocp[1] = 0x20; ocp[2] = 0xC0; ocp[9018] = 0x05
open(sys.argv[1], 'wb').write(ocp)
koala = bytearray(10003); koala[0] = 0x38; koala[1] = 0x2F; koala[2] = 0xC0; koala[9002] = 0x05
open(sys.argv[2], 'wb').write(koala)" "$work/misnamed.aas" "$work/moved.koa"
"$cli" --ini "$shipped" info "$work/misnamed.aas" >"$work/out" 2>"$work/err" || fail "misnamed info: $(cat "$work/err")"
grep -qF "TIniPic	320x200	ReadAs=Advanced Art Studio (.ocp)" "$work/out" || fail "misnamed info: $(cat "$work/out")"
"$cli" --ini "$shipped" info "$work/moved.koa" >"$work/out" 2>"$work/err" || fail "koala info: $(cat "$work/err")"
grep -qF "moved.koa	TIniPic	320x200" "$work/out" && ! grep -qF "ReadAs" "$work/out" || fail "koala info: $(cat "$work/out")"
[[ ! -s "$work/err" ]] || fail "koala warns: $(cat "$work/err")"

# A 17409-byte FLI-Designer picture named .kla is read as one, and info names the layout; a length
# two built-in layouts share (Super-hires Editor I and II) identifies neither: rejected as before.
python3 -c "
import sys
fli = bytearray(17409); fli[1] = 0x3C; fli[2] = 0x0E
open(sys.argv[1], 'wb').write(fli)
open(sys.argv[2], 'wb').write(bytearray(14770))" "$work/fli.kla" "$work/shared.kla"
"$cli" --ini "$shipped" info "$work/fli.kla" >"$work/out" 2>"$work/err" || fail "fli info: $(cat "$work/err")"
grep -qF "fli.kla	TIniPic	320x200	ReadAs=FLI-Designer (.fli)" "$work/out" || fail "fli info: $(cat "$work/out")"
"$cli" --ini "$shipped" info "$work/shared.kla" >"$work/out" 2>"$work/err" || fail "shared info: $(cat "$work/err")"
! grep -qF "ReadAs" "$work/out" && grep -qF "not recognised" "$work/err" || fail "shared info: $(cat "$work/out" "$work/err")"

exit $((failures > 0))
