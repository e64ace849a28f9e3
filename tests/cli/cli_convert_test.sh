#!/usr/bin/env bash
# velkar-cli convert and batch: every C64 file written reads back with render; GoDot and the
# settings formats into exactly the index map that convert --index reported; the batch log, its
# skipping of existing targets, selection files and parallel jobs. Skips (77) without gm.
set -u
cli="$1"
command -v gm >/dev/null || { echo "SKIP: gm is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The pixels of a binary PGM, without its header.
pixels() { tail -c "$2" "$1" | od -An -v -tu1; }

cd "$work"
gm convert -size 320x200 gradient:yellow-navy -depth 8 PNG24:screen.png
gm convert -size 96x64 gradient:red-cyan -depth 8 PNG24:small.png
gm convert -size 400x300 gradient:orange-blue -depth 8 PNG24:photo.png

# Each C64 row of the save table, written and rendered back.
for ext in fli fp2 mci 4bt clp koa; do
    "$cli" convert screen.png "out.$ext" --index "conv-$ext.pgm" --preview "conv-$ext.png" ||
        { fail "convert to .$ext"; continue; }
    "$cli" render "out.$ext" -o "back-$ext.png" --index "back-$ext.pgm" 2>render.err || fail "render .$ext"
    [[ -s render.err ]] && fail "render .$ext warned: $(cat render.err)"
done
for ext in fli 4bt koa; do
    [[ "$(pixels "conv-$ext.pgm" 64000)" == "$(pixels "back-$ext.pgm" 64000)" ]] ||
        fail ".$ext does not read back into the converted index map"
done
"$cli" info out.fli out.4bt out.koa | cut -f2,3 | tr '\n' ' ' | grep -q "^TFliPic	320x200 TGodPic	320x200 TIniPic	320x200 $" ||
    fail "info of the written files: $("$cli" info out.fli out.4bt out.koa)"

# Select area: a GoDot clip takes the rectangle one to one.
"$cli" convert screen.png cut.clp --select 8,16,64,32 || fail "convert --select"
"$cli" info cut.clp | grep -q "TGodPic	64x32" || fail "clip size: $("$cli" info cut.clp)"
"$cli" convert screen.png bad.fli --select 400,0,10,10 2>/dev/null && fail "a selection outside the picture succeeded"
"$cli" convert screen.png bad.fli --select 1,2,3 2>/dev/null; [[ $? == 2 ]] || fail "a malformed --select is not a usage error"

# PC formats, an unknown extension, an existing file.
for ext in bmp gif jpg png; do
    "$cli" convert small.png "pc.$ext" && "$cli" info "pc.$ext" | grep -q "96x64" || fail "convert to .$ext"
done
# PNG holds the picture as the window shows it, pixel for pixel.
rgb() { gm convert "$1" rgb:- | md5sum; }
[[ "$(rgb pc.png)" == "$(rgb small.png)" ]] || fail "convert to .png changed the picture"
"$cli" convert screen.png out.xyz 2>err.txt; status=$?
[[ $status == 1 && ! -e out.xyz ]] || fail "an extension of no format: status $status"
grep -q "nothing written" err.txt || fail "no message for an extension of no format"
cp out.fli before.fli
"$cli" convert small.png out.fli 2>/dev/null && fail "an existing file was saved over"
cmp -s out.fli before.fli || fail "the existing file changed"
"$cli" convert small.png out.fli --overwrite || fail "--overwrite"
"$cli" convert small.png x.fp2 --render 16 --dither 256-double --two-colour red --palette 2 || fail "the conversion options"

# Batch: reverse order, existing targets skipped, Saving lines for PC formats.
mkdir in1 in2 out
cp small.png in1/a.png; cp screen.png in2/b.png; cp small.png in1/c.png
printf '%s\r\n' "$work/in1/a.png" "$work/in2/b.png" >list.sel
"$cli" batch --format fli --out out --selection list.sel "$work/in1/c.png" >log1.txt || fail "batch"
expected="Loading $work/in1/c.png
Loading $work/in2/b.png
Loading $work/in1/a.png"
[[ "$(cat log1.txt)" == "$expected" ]] || fail "batch log: $(cat log1.txt)"
for name in a b c; do "$cli" info "out/$name.fli" | grep -q TFliPic || fail "batch wrote no out/$name.fli"; done
"$cli" batch --format fli --out out --selection list.sel >log2.txt || fail "batch again"
expected="Loading $work/in2/b.png
File exists: out/b.fli
Loading $work/in1/a.png
File exists: out/a.fli"
[[ "$(cat log2.txt)" == "$expected" ]] || fail "batch log with existing targets: $(cat log2.txt)"
"$cli" batch --format .BMP --out out --quiet in1/a.png >log3.txt || fail "batch --quiet"
[[ ! -s log3.txt && -e out/a.bmp ]] || fail "batch --quiet logged or wrote nothing"
"$cli" batch --format nope --out out in1/a.png 2>/dev/null; [[ $? == 2 ]] || fail "an unknown --format is not a usage error"
"$cli" batch --format png --out made/below in1/a.png >log4.txt || fail "batch into a missing folder"
[[ "$(head -1 log4.txt)" == "Creating folder made/below" ]] || fail "the made folder is not logged: $(cat log4.txt)"
[[ "$(rgb made/below/a.png)" == "$(rgb in1/a.png)" ]] ||
    fail "batch PNG is not the picture as loaded"
touch plain
"$cli" batch --format fli --out plain/below in1/a.png >/dev/null 2>err.txt; status=$?
[[ $status == 1 ]] && grep -q "Cannot create the output folder plain/below" err.txt ||
    fail "a folder that cannot be made: status $status, $(cat err.txt)"

# A failing file ends the run; --keep-going goes on and still fails at the end.
echo "not a picture" >in1/broken.png
"$cli" batch --format mci --out out in1/a.png in1/broken.png in1/c.png >/dev/null 2>err.txt; status=$?
[[ $status == 1 && -e out/c.mci && ! -e out/a.mci ]] || fail "a failing file did not end the run"
grep -q "broken.png" err.txt || fail "the failing file is not named"
"$cli" batch --format mci --out out in1/a.png in1/broken.png >/dev/null 2>&1; status=$?
[[ $status == 1 && ! -e out/a.mci ]] || fail "without --keep-going the run went on"
"$cli" batch --format mci --out out --keep-going in1/a.png in1/broken.png >/dev/null 2>&1; status=$?
[[ $status == 1 && -e out/a.mci ]] || fail "--keep-going did not go on"

# Four jobs write the same files as one.
mkdir many one four
for n in 1 2 3 4 5 6; do gm convert -size $((40 + 8 * n))x$((30 + 4 * n)) gradient:green-purple "PNG24:many/p$n.png"; done
"$cli" batch --format fp2 --out one many/*.png >/dev/null || fail "batch --jobs 1"
"$cli" batch --format fp2 --out four --jobs 4 many/*.png >/dev/null || fail "batch --jobs 4"
diff -r one four >/dev/null || fail "--jobs 4 wrote other files than --jobs 1"

# The gallery: the pages, their previews and the C64 files they link, after every job is done;
# --keep-going still makes it, an ended run does not.
mkdir web
"$cli" batch --format fli --out web --jobs 3 --html --html-columns 2 --html-rows 1 --html-copy-c64 many/*.png \
    >gallery.log || fail "batch --html"
[[ -e web/index.html && -e web/index2.html && -e web/index3.html && ! -e web/index4.html ]] ||
    fail "six pictures two a page are not three pages: $(ls web)"
for n in 1 2 3 4 5 6; do
    grep -q "href=\"p$n.fli\"><img src=\"previews/p$n.fli.gif\"" web/index*.html || fail "no cell for p$n"
    "$cli" info "web/previews/p$n.fli.gif" | grep -q "	320x200$" || fail "no 320x200 preview of p$n"
done
grep -q "^Saving web/index3.html$" gallery.log || fail "the gallery pages were not logged"
mkdir ended
"$cli" batch --format mci --out ended --html in1/a.png in1/broken.png >/dev/null 2>&1
[[ ! -e ended/index.html ]] || fail "a run ended by a failing file wrote a gallery"
"$cli" batch --format mci --out ended --html --keep-going in1/a.png in1/broken.png >/dev/null 2>&1
grep -q "previews/a.mci.gif" ended/index.html || fail "--keep-going wrote no gallery of the converted file"
"$cli" batch --format fli --out web --html-columns 11 many/p1.png >/dev/null 2>&1
[[ $? == 2 ]] || fail "--html-columns 11 is not a usage error"

# The perceptual method: multicolour, GoDot and FLI files read back into the converted map; its dither,
# strength and fit choices; the classic one stays the default; bad values are usage errors.
for args in "" "--dither-method bayer8 --strength 60" "--dither-method atkinson --fit keep" "--dither-method none --fit crop"; do
    for ext in koa 4bt fli; do
        # shellcheck disable=SC2086
        "$cli" convert photo.png "perc.$ext" --method perceptual $args --index "perc-$ext.pgm" --overwrite ||
            { fail "perceptual convert to .$ext ($args)"; continue; }
        "$cli" render "perc.$ext" -o "perc-$ext.png" --index "perc-back-$ext.pgm" || fail "render perceptual .$ext"
        [[ "$(pixels "perc-$ext.pgm" 64000)" == "$(pixels "perc-back-$ext.pgm" 64000)" ]] ||
            fail "perceptual .$ext ($args) does not read back into the converted index map"
    done
done
"$cli" convert screen.png classic.koa --method classic --index classic.pgm || fail "--method classic"
[[ "$(pixels classic.pgm 64000)" == "$(pixels conv-koa.pgm 64000)" ]] || fail "--method classic is not the default"
"$cli" batch --format koa --out perc-batch --quiet --method perceptual --fit crop small.png || fail "batch --method perceptual"
[[ -s perc-batch/small.koa ]] || fail "the perceptual batch wrote no file"
for bad in "--dither-method x" "--method y" "--strength 101" "--fit z" "--strength 50" "--flicker 30" \
    "--method perceptual --flicker 101" "--method perceptual --flicker x"; do
    # shellcheck disable=SC2086
    "$cli" convert small.png bad.koa $bad 2>bad.err; [[ $? == 2 ]] || fail "convert $bad is not a usage error"
done
grep -q "^velkar-cli: --flicker takes 0..100, not 'x'" bad.err || fail "the bad flicker is not named: $(cat bad.err)"
"$cli" convert small.png bad.koa --method perceptual --dither-method x 2>bad.err
grep -q "unknown dither method 'x'" bad.err || fail "the unknown dither method is not named: $(cat bad.err)"
"$cli" batch --format koa --out perc-batch --dither-method x small.png 2>/dev/null; [[ $? == 2 ]] ||
    fail "batch --dither-method x is not a usage error"
"$cli" batch --format mci --out perc-batch --flicker 5 small.png 2>/dev/null; [[ $? == 2 ]] ||
    fail "batch --flicker without the perceptual method is not a usage error"
"$cli" bench --convert mci --flicker 200 --method perceptual out.mci 2>/dev/null; [[ $? == 2 ]] ||
    fail "bench --flicker 200 is not a usage error"

# The perceptual interlaced files read back into the converted map (with the second frame where it
# was written and the FLI-bug columns as stored), whatever the flicker allowance.
mkdir -p frames/velkar
printf '[Images]\nMove1=0\nFLIBug=0\n' >frames/velkar/velkar.ini
for ext in fp2 mci; do
    for flicker in 0 100; do
        XDG_CONFIG_HOME="$PWD/frames" "$cli" convert photo.png "perc.$ext" --method perceptual --flicker "$flicker" \
            --index "perc-$ext.pgm" --overwrite || { fail "perceptual convert to .$ext"; continue; }
        XDG_CONFIG_HOME="$PWD/frames" "$cli" render "perc.$ext" -o "perc-$ext.png" --index "perc-back-$ext.pgm" ||
            fail "render perceptual .$ext"
        [[ "$(pixels "perc-$ext.pgm" 64000)" == "$(pixels "perc-back-$ext.pgm" 64000)" ]] ||
            fail "perceptual .$ext (flicker $flicker) does not read back into the converted index map"
    done
done
# Hires layouts: a photo is converted to hires, a hires picture (opened from one) kept as it is;
# --index is the file read back.
for ext in aas art hpi dd iph hed; do
    "$cli" convert photo.png "sharp.$ext" --index "sharp-$ext.pgm" || { fail "convert to .$ext"; continue; }
    "$cli" render "sharp.$ext" -o sharp-back.png --index sharp-back.pgm 2>render.err || fail "render .$ext"
    [[ -s render.err ]] && fail "render .$ext warned: $(cat render.err)"
    [[ "$(pixels "sharp-$ext.pgm" 64000)" == "$(pixels sharp-back.pgm 64000)" ]] ||
        fail ".$ext does not read back into --index"
done
"$cli" convert sharp.aas again.iph --index again.pgm || fail "hires .aas to .iph"
[[ "$(pixels again.pgm 64000)" == "$(pixels sharp-aas.pgm 64000)" ]] || fail "a hires picture was converted again"
"$cli" convert photo.png perc.aas --method perceptual --index perc-aas.pgm --overwrite || fail "perceptual .aas"
"$cli" batch --format aas --out hires-batch --quiet small.png screen.png || fail "batch --format aas"
[[ "$(wc -c <hires-batch/small.aas)" == 9002 ]] || fail "the batch wrote no Art Studio file"

# The classic interlaced saves: the picture shows what the file holds after the save, so --index
# is the file read back, fitted or selected.
gm convert -size 325x203 gradient:orange-navy -swirl 300 -depth 8 PNG24:odd.png
for ext in fp2 mci; do
    for args in "" "--select 5,3,300,190"; do
        for picture in screen odd; do
            # shellcheck disable=SC2086
            XDG_CONFIG_HOME="$PWD/frames" "$cli" convert "$picture.png" "classic.$ext" $args --index "classic-$ext.pgm" \
                --overwrite || { fail "classic convert of $picture to .$ext ($args)"; continue; }
            XDG_CONFIG_HOME="$PWD/frames" "$cli" render "classic.$ext" -o classic-back.png --index classic-back.pgm ||
                fail "render classic .$ext"
            [[ "$(pixels "classic-$ext.pgm" 64000)" == "$(pixels classic-back.pgm 64000)" ]] ||
                fail "classic .$ext of $picture ($args): --index is not the file read back"
        done
    done
done

# Flicker 0 leaves plain colours only: the two ranks of every mixed index are equal.
XDG_CONFIG_HOME="$PWD/frames" "$cli" convert photo.png plain.mci --method perceptual --flicker 0 --index plain.pgm ||
    fail "perceptual MCI with flicker 0"
pixels plain.pgm 64000 | tr -s ' ' '\n' | grep -v '^$' | awk '$1 % 17 != 0 { bad = 1 } END { exit bad }' ||
    fail "flicker 0 left a mixed pair of two colours"

[[ $failures == 0 ]] && echo "all convert checks passed"
exit $((failures > 0))
