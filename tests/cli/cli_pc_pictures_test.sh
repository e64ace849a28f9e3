#!/usr/bin/env bash
# velkar-cli info and render for every PC picture format, on files made by GraphicsMagick, netpbm
# and ImageMagick; the lossless ones must render with the source's exact pixels. Skips (77) when
# the tools are missing.
set -u
cli="$1"
for tool in gm pamtotga ppmtopcx convert-im6.q16 python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cd "$work"
gm convert -size 40x30 gradient:yellow-navy -depth 8 source.ppm
gm convert source.ppm BMP3:p.bmp
gm convert source.ppm PNG24:p.png
gm convert source.ppm -compress LZW p.tif
cp p.tif p.tiff
pamtotga -rgb source.ppm >p.tga 2>/dev/null
ppmtopcx -24bit source.ppm >p.pcx 2>/dev/null
cp source.ppm p.ppm
convert-im6.q16 source.ppm -compress RLE p.psd
cp p.psd p.pdd
gm convert source.ppm -quality 90 p.jpg
cp p.jpg p.jpeg
gm convert source.ppm -colors 200 p.gif
gm convert source.ppm -colorspace Gray p.pgm
gm convert source.ppm -monochrome p.pbm
convert-im6.q16 source.ppm p.pcd
# Dr. Halo: 2 x 1, a run of two index-3 pixels (grey without a .pal file).
printf '\x02\x00\x01\x00\x00\x00\x03\x00\x82\x03\x00' >p.cut
# Paint Shop Pro 7 (file version 6): 3 x 2, one raster layer of three RLE-packed channels.
python3 - <<'PYTHON'
def le(value, size): return value.to_bytes(size, "little")
def block(kind, data): return b"~BK\0" + le(kind, 2) + le(len(data), 4) + data
def chunk(fields): return le(len(fields) + 4, 4) + fields
attributes = le(3, 4) + le(2, 4) + bytes(8) + b"\1" + le(1, 2) + le(24, 2) + le(1, 2) + le(256, 4) + bytes(11)
rect = le(0, 4) + le(0, 4) + le(3, 4) + le(2, 4)
layer = chunk(le(1, 2) + b"L" + b"\1" + rect + rect + b"\xff\0\1" + bytes(79)) + chunk(le(1, 2) + le(3, 2))
for kind in (1, 2, 3):
    packed = b"".join(b"\1" + bytes([kind * 40 + i]) for i in range(6))
    layer += block(5, chunk(le(len(packed), 4) + le(6, 4) + le(0, 2) + le(kind, 2)) + packed)
header = b"Paint Shop Pro Image File\n\x1a".ljust(32, b"\0") + le(6, 2) + le(0, 2)
open("p.psp", "wb").write(header + block(0, chunk(attributes)) + block(3, block(4, layer)))
PYTHON

check() {  # file width height exact(0/1)
    local file="$1" size="$2x$3" exact="$4"
    if ! "$cli" info "$file" >info.txt 2>err.txt; then fail "info $file: $(cat err.txt)"; return; fi
    grep -qF "$file	TPcPic	$size" info.txt || fail "info $file: $(cat info.txt)"
    if ! "$cli" render "$file" -o "$file.out.png" 2>err.txt; then fail "render $file: $(cat err.txt)"; return; fi
    [[ "$(gm identify -format '%wx%h' "$file.out.png")" == "$size" ]] || fail "render $file: wrong size"
    if [[ "$exact" == 1 ]]; then
        gm compare -metric mae source.ppm "$file.out.png" | grep -Eq 'Total: 0(\.0+)? ' || fail "render $file: pixels differ"
    fi
}
for file in p.bmp p.png p.tif p.tiff p.tga p.pcx p.ppm p.psd p.pdd; do check "$file" 40 30 1; done
for file in p.jpg p.jpeg p.gif p.pgm p.pbm; do check "$file" 40 30 0; done
check p.pcd 768 512 0
check p.cut 2 1 0
check p.psp 3 2 0
exit $((failures > 0))
