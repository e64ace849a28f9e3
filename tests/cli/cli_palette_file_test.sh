#!/usr/bin/env bash
# velkar-cli convert --palette-file: a picture of C64 colours is written through the palette of a
# .vpl file; a malformed file fails naming its line and writes nothing.
cli="$1"
source "$(dirname "${BASH_SOURCE[0]}")/cli_test_lib.sh"

# A Koala picture of four colours: every bitmap byte holds the pairs 11 10 01 00 (colour RAM 5,
# screen high nibble 1, screen low nibble 2, background 6).
{ printf '\000\140'; repeat '\344' 8000; repeat '\022' 1000; repeat '\005' 1000; printf '\006'; } >four.koa

# Colour c of the palette file is red c*16+1, green c, blue 255-c: each one told apart.
{
    echo "# test palette"
    for c in $(seq 0 15); do printf '%02X %02X %02X %X\n' $((c * 16 + 1)) "$c" $((255 - c)) "$c"; done
} >mine.vpl

"$cli" convert four.koa out.bmp --palette-file mine.vpl || fail "convert with --palette-file"
# The 24-bit BMP rows hold blue, green, red; the picture's colours are exactly four palette entries.
seen="$(tail -c $((320 * 200 * 3)) out.bmp | od -An -v -tu1 -w3 | sort -u | tr -s ' ' | sed 's/^ //')"
expected="$(for c in 1 2 5 6; do echo "$((255 - c)) $c $((c * 16 + 1))"; done | sort -u)"
[[ "$seen" == "$expected" ]] || fail "colours written: $seen"

printf '# short\n00 00 00 0\n00 00 zz 0\n' >bad.vpl
"$cli" convert four.koa bad.bmp --palette-file bad.vpl 2>err.txt; status=$?
[[ $status == 1 && ! -e bad.bmp ]] || fail "a malformed palette file: status $status"
grep -q "bad.vpl: line 3: " err.txt || fail "the message does not name the line: $(cat err.txt)"
"$cli" convert four.koa none.bmp --palette-file missing.vpl 2>/dev/null && fail "a missing palette file succeeded"
"$cli" convert four.koa both.bmp --palette 2 --palette-file mine.vpl 2>/dev/null; status=$?
[[ $status == 2 ]] || fail "--palette with --palette-file is not a usage error: status $status"

finish "palette file"
