#!/usr/bin/env bash
# velkar-cli d64 on the real disk images: the list's columns and JSON, extraction, the errors, and
# that the image is never written.
set -u
cli="$1"
samples="$2/d64"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_status() {  # expected-status description command...
    local expected="$1" what="$2"
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [[ $status -eq $expected ]] || { fail "$what: status $status, expected $expected"; cat "$work/err"; }
}

expect_status 2 "d64 without an action" "$cli" d64
expect_status 2 "d64 with an unknown action" "$cli" d64 format x.d64
expect_status 2 "extract without -o" "$cli" d64 extract x.d64 NAME
expect_status 2 "list with two images" "$cli" d64 list a.d64 b.d64
expect_status 1 "missing image" "$cli" d64 list "$work/missing.d64"
head -c 1000 /dev/zero >"$work/small.d64"
expect_status 1 "an image of no D64 size" "$cli" d64 list "$work/small.d64"
grep -qF "not a D64 image" "$work/err" || fail "no D64 size: message"

if [[ ! -d "$samples" ]]; then
    echo "no samples: skipping the sample image checks"
    exit $((failures > 0))
fi
geos="$samples/a10__geoCham64RTC.d64"
koala="$samples/cbmfm__koala-painter-ii-zipfiled.d64"
cp "$geos" "$work/disk.d64"
chmod u+w "$work/disk.d64"
before="$(sha256sum <"$work/disk.d64")"

expect_status 0 "list" "$cli" d64 list "$work/disk.d64"
[[ "$(wc -l <"$work/out")" -eq 3 ]] || fail "list: three files expected"
awk -F'\t' 'NF != 11 { exit 1 }' "$work/out" || fail "list: eleven tab-separated columns"
grep -qF $'TopSym\\xA0\\xA0\\xA0\\xA0\\xA0\\xA0\\xA0\\xA0\\xA0\\xA0\tUSR\t4\t1\t48\tDOC\t4\t14\tVLIR\tWRITE IMAGE V1.1\tGEOWRITE    V1.1' \
    "$work/out" || fail "list: the TopSym line"

expect_status 0 "list --json" "$cli" d64 list "$work/disk.d64" --json
/usr/bin/python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["tracks"]==35 and len(d["files"])==3 and d["files"][1]["BL."]==48, d' \
    "$work/out" || fail "list --json: not the expected JSON"

expect_status 0 "extract a GEOS document" "$cli" d64 extract "$work/disk.d64" TopSym -o "$work/topsym.geo"
[[ "$(stat -c %s "$work/topsym.geo")" -eq 12700 ]] || fail "extract: TopSym's GEOS stream is 50 blocks"
expect_status 0 "extract by the escaped name" "$cli" d64 extract "$work/disk.d64" 'TopSym\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0' -o "$work/escaped.geo"
cmp -s "$work/topsym.geo" "$work/escaped.geo" || fail "extract: escaped and typed names differ"
expect_status 1 "extract of a missing name" "$cli" d64 extract "$work/disk.d64" NOSUCH -o "$work/none"
[[ -e "$work/none" ]] && fail "a failed extract wrote its output"
expect_status 2 "a broken escape" "$cli" d64 extract "$work/disk.d64" 'Top\q' -o "$work/none"
expect_status 1 "extract over the image" "$cli" d64 extract "$work/disk.d64" TopSym -o "$work/disk.d64"
expect_status 1 "render over the image" "$cli" d64 render "$work/disk.d64" TopSym -o "$work/x.png" --index "$work/disk.d64"
[[ "$(sha256sum <"$work/disk.d64")" == "$before" ]] || fail "the disk image was changed"

expect_status 1 "render of a plain program" "$cli" d64 render "$koala" 'A!KOALAPAINTII' -o "$work/k.png"
grep -qF "opens no picture" "$work/err" || fail "render of a program: message"
[[ -e "$work/k.png" ]] && fail "a failed render wrote its output"

expect_status 0 "extract a program" "$cli" d64 extract "$samples/jj__toma-all.d64" TOMA-ALL -o "$work/a.prg"
[[ "$(head -c 2 "$work/a.prg" | od -An -tx1 | tr -d ' ')" == "0108" ]] || fail "extract: the load address stays in front"
[[ "$(stat -c %s "$work/a.prg")" -eq 15423 ]] || fail "extract: TOMA-ALL is 15423 bytes"

tools="$samples/geou__GeoUTools.d64"
expect_status 0 "render a geoWrite picture" "$cli" d64 render "$tools" 'GeoUTools UK' -o "$work/first.png"
expect_status 0 "render its third picture" "$cli" d64 render "$tools" 'GeoUTools UK' --scrap 3 -o "$work/third.png"
cmp -s "$work/first.png" "$work/third.png" && fail "--scrap 3 shows the first picture"
expect_status 1 "--scrap past the last picture" "$cli" d64 render "$tools" 'GeoUTools UK' --scrap 99 -o "$work/none.png"
grep -qF -- "--scrap 99: the document holds" "$work/err" || fail "--scrap 99: message"

exit $((failures > 0))
