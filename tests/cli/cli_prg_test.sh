#!/usr/bin/env bash
# velkar-cli convert IN OUT.prg: a program loading at $0801 that carries exactly the Koala file the
# same conversion writes; existing files are kept, bad choices are usage errors. (What the
# program does when run is checked by the prg tests, on a 6502.)
cli="$1"
source "$(dirname "${BASH_SOURCE[0]}")/cli_test_lib.sh"

mkdir tmp
export TMPDIR="$work/tmp"  # the program's own temporary folders, seen by nothing else
# A Koala picture with stripes of four colours in its bitmap.
{ printf '\000\140'; for i in $(seq 1 2000); do printf '\344\033\344\233'; done
  repeat '\022' 1000; repeat '\005' 1000; printf '\006'; } >in.koa

"$cli" convert in.koa show.prg || fail "convert to .prg"
"$cli" convert in.koa same.kla || fail "convert to .kla"
[[ "$(head -c 2 show.prg | od -An -tx1)" == " 01 08" ]] || fail "load address $(head -c 2 show.prg | od -An -tx1)"
cmp -s <(tail -c 10001 show.prg) <(tail -c +3 same.kla) || fail "the program's picture is not the Koala file's"
"$cli" convert in.koa Upper.PRG --prg-of KOA || fail "--prg-of KOA with .PRG"
cmp -s Upper.PRG show.prg || fail "koa and kla programs differ"
# Another multicolour layout: the program still carries the picture in Koala order.
"$cli" convert in.koa studio.prg --prg-of .ocp || fail "--prg-of .ocp"
cmp -s studio.prg show.prg || fail "the Art Studio program differs from the Koala one"

# FLI: the FLI-Designer file's data up to $7fff.
"$cli" convert in.koa flash.prg --prg-of fli || fail "--prg-of fli"
"$cli" convert in.koa same.fli || fail "convert to .fli"
cmp -s <(tail -c 17408 flash.prg | head -c 17407) <(tail -c +3 same.fli) || fail "the FLI program's picture is not the FLI file's"

# The interlaced formats: the programs carry the pictures' own bytes (frame 1 last in each).
"$cli" convert in.koa lace.prg --prg-of fp2 || fail "--prg-of fp2"
"$cli" convert in.koa same.fp2 || fail "convert to .fp2"
cmp -s <(tail -c 16384 lace.prg | head -c 16192) <(tail -c +19 same.fp2 | head -c 16192) || fail "the fp2 program's frame 1 is not the fp2 file's"
"$cli" convert in.koa multi.prg --prg-of MCI || fail "--prg-of MCI"
"$cli" convert in.koa same.mci || fail "convert to .mci"
cmp -s <(tail -c 8000 multi.prg) <(tail -c +9219 same.mci | head -c 8000) || fail "the MCI program's frame 2 bitmap is not the MCI file's"

# Hires: the hires viewer carries the picture in Art Studio order, also from Doodle's layout.
"$cli" convert in.koa sharp.prg --prg-of aas || fail "--prg-of aas"
"$cli" convert in.koa same.aas || fail "convert to .aas"
cmp -s <(tail -c 9000 sharp.prg) <(tail -c +3 same.aas) || fail "the hires program's picture is not the Art Studio file's"
"$cli" convert in.koa doodle.prg --prg-of dd || fail "--prg-of dd"
cmp -s doodle.prg sharp.prg || fail "the Doodle program differs from the Art Studio one"
[[ "$(wc -c <sharp.prg)" -lt "$(wc -c <show.prg)" ]] || fail "the hires program is not the hires viewer's"

cp show.prg kept.prg
"$cli" convert in.koa show.prg 2>/dev/null && fail "an existing program was saved over"
cmp -s show.prg kept.prg || fail "the existing program changed"
"$cli" convert in.koa show.prg --overwrite || fail "--overwrite"
"$cli" convert in.koa x.prg --prg-of 4bt 2>/dev/null; [[ $? == 2 && ! -e x.prg ]] || fail "--prg-of 4bt is not a usage error"
"$cli" convert in.koa x.kla --prg-of kla 2>/dev/null; [[ $? == 2 ]] || fail "--prg-of without OUT.prg is not a usage error"
[[ -z "$(ls tmp)" ]] || fail "temporary files were left behind: $(ls tmp)"

finish "prg"
