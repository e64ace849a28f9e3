#!/usr/bin/env bash
# velkar-cli on GEOS documents: info reports Kind and ScrapCount, render --scrap N shows entry N.
set -u
cli="$1"
samples="$2/geo"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $1"; cat "$work/err"; failures=$((failures + 1)); }

# Width and height from a PNG's IHDR.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }

printf 'GOD1\x00\x00\x01\x01\xad\x20\x11\xad' >"$work/clip.clp"
"$cli" info "$work/clip.clp" >"$work/out" 2>"$work/err" || fail "info of a GoDot clip"
grep -qP '\tTGodPic\t8x8$' "$work/out" || fail "a GoDot clip has no Kind column: $(cat "$work/out")"
"$cli" render "$work/clip.clp" --scrap 1 -o "$work/clip.png" >"$work/out" 2>"$work/err" && fail "--scrap on a GoDot clip"
grep -qF -- "--scrap applies to GEOS pictures only" "$work/err" || fail "--scrap on a GoDot clip: message"

if [[ -d "$samples" ]]; then
    document="$samples/geou__gEOutOOLS dOKde.cvt.geo"
    paint="$samples/a10__gdesk64v106d.d64__GEOSMP1-1999.PIC.geo"
    "$cli" info "$document" "$paint" >"$work/out" 2>"$work/err" || fail "info of GEOS documents"
    grep -qP '\tTGeoPic\t328x104\tKind=GeoWrite-Picture\tScrapCount=9$' "$work/out" || fail "geoWrite info: $(cat "$work/out")"
    grep -qP '\tTGeoPic\t640x224\tKind=GeoPaint\tScrapCount=0$' "$work/out" || fail "geoPaint info: $(cat "$work/out")"

    "$cli" render "$document" --scrap 3 -o "$work/three.png" 2>"$work/err" || fail "render --scrap 3"
    [[ "$(png_size "$work/three.png")" == 312x136 ]] || fail "entry 3 is $(png_size "$work/three.png"), not 312x136"
    "$cli" render "$document" -o "$work/first.png" 2>"$work/err" || fail "render without --scrap"
    [[ "$(png_size "$work/first.png")" == 328x104 ]] || fail "entry 1 is $(png_size "$work/first.png")"
    "$cli" render "$document" --scrap 10 -o "$work/ten.png" >"$work/out" 2>"$work/err" && fail "--scrap past the last entry"
    grep -qF -- "--scrap 10: the document holds 9 scraps" "$work/err" || fail "--scrap 10: message"
    [[ -e "$work/ten.png" ]] && fail "a failed render wrote its output"
fi

exit $((failures > 0))
