#!/usr/bin/env bash
# velkar-cli thumbnail: the PNG's size for pictures of several shapes, nothing written and exit 1
# for files that are not pictures (an existing OUT kept as it was), exit 2 for a malformed command
# line; real samples when they are there.
set -u
cli="$1"
samples="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cd "$work"

png_size() {  # the IHDR width x height of a PNG file
    python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1" 2>/dev/null
}
expect_thumbnail() {  # in out size expected-WxH
    rm -f "$2"
    if ! "$cli" thumbnail "$1" "$2" ${3:+"$3"} 2>err.txt; then fail "thumbnail $1 $3: $(cat err.txt)"; return; fi
    [[ "$(png_size "$2")" == "$4" ]] || fail "thumbnail $1 $3: $(png_size "$2"), expected $4"
}
expect_refused() {  # status in out [size]
    local status="$1"
    shift
    "$cli" thumbnail "$@" >/dev/null 2>err.txt
    local got=$?
    [[ $got == "$status" ]] || fail "thumbnail $*: exit $got, expected $status"
    [[ -s err.txt ]] || fail "thumbnail $*: no message on stderr"
}

# Koala Painter: load address $6000, 10001 bytes of picture data.
python3 -c 'import sys; sys.stdout.buffer.write(b"\x00\x60" + bytes(10000) + b"\x06")' >pic.koa
expect_thumbnail pic.koa default.png "" 256x160
expect_thumbnail pic.koa small.png 100 100x62
expect_thumbnail pic.koa large.png 512 512x320
# PC pictures: a portrait one keeps its proportions the other way round.
python3 -c 'import sys; sys.stdout.buffer.write(b"P6\n30 60\n255\n" + bytes(30 * 60 * 3))' >tall.ppm
expect_thumbnail tall.ppm tall.png 128 64x128

echo "keep me" >kept.png
printf 'hello\n' >notes.txt
expect_refused 1 notes.txt kept.png            # no picture class for the extension
printf 'short' >broken.koa
expect_refused 1 broken.koa kept.png           # not a Koala picture
expect_refused 1 missing.koa kept.png
[[ "$(cat kept.png)" == "keep me" ]] || fail "a failed thumbnail changed OUT"
[[ ! -e notes.txt.png ]] || fail "stray output"
expect_refused 2 pic.koa out.png 0
expect_refused 2 pic.koa out.png 5000
expect_refused 2 pic.koa out.png big
expect_refused 2 pic.koa
expect_refused 2 pic.koa out.png 64 extra
[[ ! -e out.png ]] || fail "a refused command line wrote OUT"

# A disk image: its listing, or its first picture, 320 x 200 scaled.
"$cli" d64 create disk.d64 pic.koa >/dev/null 2>&1 || fail "d64 create for the disk thumbnail"
expect_thumbnail disk.d64 disk.png 256 256x160
head -c 1000 /dev/zero >small.d64
expect_refused 1 small.d64 kept.png           # no D64 size

if [[ -n "$samples" && -d "$samples" ]]; then
    for file in "$samples"/d64/*.d64; do
        [[ -f "$file" ]] || continue
        expect_thumbnail "$file" disk.png 128 128x80
    done
    for file in "$samples"/kla/*.kla "$samples"/fli/*.fli "$samples"/mci/*.mci "$samples"/fp2/*.fp2 "$samples"/geo/*.geo; do
        [[ -f "$file" ]] || continue
        rm -f sample.png
        if "$cli" thumbnail "$file" sample.png 128 2>err.txt; then
            size="$(png_size sample.png)"
            [[ "$size" == 128x* || "$size" == *x128 ]] || fail "thumbnail $file: $size"
        elif [[ -e sample.png ]]; then
            fail "thumbnail $file failed but wrote OUT"
        fi
    done
    first="$(ls "$samples"/kla/*.kla 2>/dev/null | head -1)"
    [[ -n "$first" ]] && expect_thumbnail "$first" sample.png 256 256x160
fi

[[ $failures -eq 0 ]] && echo "all thumbnail checks passed"
exit $((failures > 0))
