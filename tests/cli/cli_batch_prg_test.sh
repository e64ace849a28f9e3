#!/usr/bin/env bash
# velkar-cli batch --format prg: every file becomes the program convert OUT.prg writes of it, for
# the --prg-of format too; the option's mistakes are usage errors, as they are for convert.
cli="$1"
source "$(dirname "${BASH_SOURCE[0]}")/cli_test_lib.sh"

mkdir tmp
export TMPDIR="$work/tmp"  # the programs' own temporary folders, seen by nothing else
# Two true-colour pictures of a Koala picture's stripes, one in other colours.
{ printf '\000\140'; for i in $(seq 1 2000); do printf '\344\033\344\233'; done
  repeat '\022' 1000; repeat '\005' 1000; printf '\006'; } >in.koa
"$cli" render in.koa -o a.png || fail "render a.png"
"$cli" convert in.koa b.png --palette 2 || fail "convert b.png"

"$cli" batch --format prg --out out a.png b.png >log.txt || fail "batch --format prg"
for name in a b; do
    "$cli" convert "$name.png" "$name.prg" || fail "convert $name.png"
    cmp -s "out/$name.prg" "$name.prg" || fail "batch and convert made different programs of $name.png"
done
grep -q "^Loading .*a.png$" log.txt || fail "batch log: $(cat log.txt)"
"$cli" batch --format .PRG --prg-of fli --out fli --jobs 2 a.png b.png >/dev/null || fail "batch --prg-of fli"
"$cli" convert a.png a-fli.prg --prg-of fli || fail "convert --prg-of fli"
cmp -s fli/a.prg a-fli.prg || fail "batch and convert made different FLI programs"
cmp -s fli/a.prg out/a.prg && fail "--prg-of fli made the Koala program"

cp out/a.prg kept.prg
"$cli" batch --format prg --out out --prg-of fli a.png >/dev/null || fail "batch over existing programs"
cmp -s out/a.prg kept.prg || fail "an existing program was replaced without --overwrite"
"$cli" batch --format prg --out out --prg-of fli --overwrite a.png >/dev/null || fail "batch --overwrite"
cmp -s out/a.prg a-fli.prg || fail "--overwrite kept the old program"

"$cli" batch --format prg --prg-of png --out bad a.png 2>err.txt; [[ $? == 2 && ! -e bad ]] || fail "--prg-of png is not a usage error"
grep -q -- "--prg-of takes" err.txt || fail "--prg-of png: $(cat err.txt)"
"$cli" batch --format kla --prg-of fli --out bad a.png 2>/dev/null; [[ $? == 2 ]] || fail "--prg-of without --format prg is not a usage error"
"$cli" batch --format prg --html --out bad a.png 2>/dev/null; [[ $? == 2 && ! -e bad ]] || fail "--html with programs is not a usage error"
[[ -z "$(ls tmp)" ]] || fail "temporary files were left behind: $(ls tmp)"

finish "batch prg"
