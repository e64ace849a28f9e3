#!/usr/bin/env bash
# velkar-cli batch --format d64: the pictures, converted as batch --format kla converts them, on
# velkar1.d64, velkar2.d64, ... in list order, a full disk going on on the next, the slideshow first
# on each when asked; images read back by our own reader and by cbmconvert; the options' mistakes
# are usage errors.
cli="$1"
source "$(dirname "${BASH_SOURCE[0]}")/cli_test_lib.sh"

# True-colour pictures, each of its own colours: the renders of a Koala picture under the palettes.
{ printf '\000\140'; for i in $(seq 1 2000); do printf '\344\033\344\233'; done
  repeat '\022' 1000; repeat '\005' 1000; printf '\006'; } >in.koa
pictures=()
for n in $(seq 1 17); do
    "$cli" convert in.koa "p$n.png" --palette $(( (n % 4) + 1 )) >/dev/null 2>&1 || "$cli" render in.koa -o "p$n.png" ||
        fail "picture p$n.png"
    pictures+=("p$n.png")
done

# d64 list's names without their padding, one line.
names() { "$cli" d64 list "$1" | cut -f1 | sed 's/\\xA0//g' | tr '\n' ' '; }
# The free blocks the BAM counts (18/0 at 357 sectors in; the directory track not counted).
blocks_free() {
    /usr/bin/python3 -c 'import sys; b = open(sys.argv[1], "rb").read()[357 * 256:358 * 256]
print(sum(b[4 + 4 * t] for t in range(35) if t != 17))' "$1"
}

"$cli" batch --format d64 --out disks "${pictures[@]}" >log.txt || fail "batch --format d64"
"$cli" batch --format kla --out kla "${pictures[@]}" >/dev/null || fail "batch --format kla"
expected1="$(for n in $(seq 1 16); do printf 'P%s.KLA ' "$n"; done)"
[[ "$(names disks/velkar1.d64)" == "$expected1" ]] || fail "velkar1.d64 holds $(names disks/velkar1.d64)"
[[ "$(names disks/velkar2.d64)" == "P17.KLA " ]] || fail "velkar2.d64 holds $(names disks/velkar2.d64)"
[[ ! -e disks/velkar3.d64 ]] || fail "a third image was written"
grep -qx "Saving disks/velkar1.d64" log.txt && grep -qx "Saving disks/velkar2.d64" log.txt ||
    fail "the log does not name the images: $(cat log.txt)"
[[ "$(grep -c '^Loading ' log.txt)" == 17 ]] || fail "the log does not load every picture"
[[ "$(stat -c %s disks/velkar1.d64)" == 174848 ]] || fail "velkar1.d64 is no 35-track image"
[[ "$(blocks_free disks/velkar1.d64)" == 24 ]] || fail "velkar1.d64: $(blocks_free disks/velkar1.d64) blocks free, not 664 - 16 * 40"
"$cli" d64 extract disks/velkar2.d64 P17.KLA -o p17.kla || fail "extract P17.KLA"
cmp -s p17.kla kla/p17.kla || fail "P17.KLA differs from what batch --format kla writes"
if command -v cbmconvert >/dev/null; then
    mkdir extracted
    (cd extracted && cbmconvert -N -d ../disks/velkar1.d64 >/dev/null 2>&1) || fail "cbmconvert could not read velkar1.d64"
    for n in $(seq 1 16); do
        cmp -s "extracted/p$n.kla.prg" "kla/p$n.kla" || fail "cbmconvert: p$n.kla differs"
    done
fi

"$cli" batch --format d64 --slideshow --delay 5 --out show p1.png p2.png p3.png >/dev/null || fail "--slideshow"
[[ "$(names show/velkar1.d64)" == "SLIDESHOW P1.KLA P2.KLA P3.KLA " ]] || fail "slideshow disk: $(names show/velkar1.d64)"
used=$(( $("$cli" d64 list show/velkar1.d64 | cut -f5 | paste -sd+) ))
[[ "$(blocks_free show/velkar1.d64)" == $((664 - used)) ]] || fail "slideshow disk: blocks free"

"$cli" batch --format d64 --prg-of fli --out fli p1.png >/dev/null || fail "--prg-of fli"
"$cli" batch --format fli --out flis p1.png >/dev/null || fail "batch --format fli"
"$cli" d64 extract fli/velkar1.d64 P1.FLI -o p1.fli || fail "extract P1.FLI"
cmp -s p1.fli flis/p1.fli || fail "P1.FLI differs from what batch --format fli writes"

cp disks/velkar1.d64 kept.d64
"$cli" batch --format d64 --out disks p1.png >log.txt || fail "batch over an existing image"
cmp -s disks/velkar1.d64 kept.d64 || fail "an existing image was replaced without --overwrite"
grep -qx "File exists: disks/velkar1.d64" log.txt || fail "existing image: $(cat log.txt)"
"$cli" batch --format d64 --out disks --overwrite p1.png >/dev/null || fail "batch --overwrite"
[[ "$(names disks/velkar1.d64)" == "P1.KLA " ]] || fail "--overwrite kept the old image"

for bad in "--slideshow --format kla" "--format kla --delay 3" "--format d64 --delay 3" "--format d64 --html" \
           "--format d64 --prg-of png" "--format d64 --slideshow --delay 9999"; do
    # shellcheck disable=SC2086
    "$cli" batch $bad --out bad p1.png >/dev/null 2>&1; status=$?
    [[ $status == 2 && ! -e bad ]] || fail "batch $bad: status $status, not a usage error"
done

finish "batch d64"
