#!/usr/bin/env bash
# velkar-cli d64 create: the image read back by velkar-cli's own reader and extracted by cbmconvert,
# every file equal byte for byte; PC pictures converted; names; the errors, and that a refused
# image writes nothing.
cli="$1"
samples="$2"
source "$(dirname "$0")/cli_test_lib.sh"

expect_status() {  # expected-status description command...
    local expected="$1" what="$2"
    shift 2
    "$@" >out 2>err
    local status=$?
    [[ $status -eq $expected ]] || { fail "$what: status $status, expected $expected"; cat err; }
}

printf '\x00\x60' >picture.kla && head -c 10001 /dev/urandom >>picture.kla
printf '\x01\x08' >Program.PRG && head -c 3000 /dev/urandom >>Program.PRG
mkdir other && cp picture.kla other/Picture.kla
: >empty.seq

expect_status 2 "create without files" "$cli" d64 create disk.d64
expect_status 2 "a disk name of 17 characters" "$cli" d64 create disk.d64 --name 12345678901234567 picture.kla
expect_status 2 "an ID of three characters" "$cli" d64 create disk.d64 --id ABC picture.kla
expect_status 2 "--prg-of of a format without a viewer" "$cli" d64 create disk.d64 --prg-of 4bt picture.kla

expect_status 0 "create" "$cli" d64 create disk.d64 --name "my pics" --id 42 picture.kla Program.PRG empty.seq
[[ "$(stat -c %s disk.d64)" -eq 174848 ]] || fail "create: not a 35-track image"
grep -qF "disk.d64: 3 files, 611 blocks free" out || fail "create: the summary line ($(cat out))"
expect_status 0 "list the new image" "$cli" d64 list disk.d64 --json
/usr/bin/python3 - out <<'PY' || fail "list: names, types or blocks"
import json, sys
d = json.load(open(sys.argv[1]))
names = [f["C64-FILENAME"].split("\\xA0")[0] for f in d["files"]]
assert names == ["PICTURE.KLA", "PROGRAM.PRG", "EMPTY.SEQ"], names
assert [f["BL."] for f in d["files"]] == [40, 12, 1], d["files"]
assert all(f["TYPE"] == "PRG" for f in d["files"]), d["files"]
assert d["diskName"].startswith("MY PICS"), d["diskName"]
PY
mkdir extracted
(cd extracted && cbmconvert -N -d ../disk.d64 >/dev/null 2>&1) || fail "cbmconvert could not read the image"
cmp -s picture.kla extracted/picture.kla.prg || fail "cbmconvert: the picture differs"
cmp -s Program.PRG extracted/program.prg.prg || fail "cbmconvert: the program differs"
[[ -f extracted/empty.seq.prg && ! -s extracted/empty.seq.prg ]] || fail "cbmconvert: the empty file"
expect_status 0 "extract by name" "$cli" d64 extract disk.d64 PROGRAM.PRG -o back.prg
cmp -s Program.PRG back.prg || fail "extract: the program differs"

expect_status 1 "an existing image is kept" "$cli" d64 create disk.d64 picture.kla
grep -qF "File exists" err || fail "existing image: message"
expect_status 0 "--overwrite replaces it" "$cli" d64 create disk.d64 --overwrite picture.kla other/Picture.kla
expect_status 0 "list after a clash" "$cli" d64 list disk.d64
[[ "$(cut -f1 out | sed 's/\\xA0//g' | tr '\n' ' ')" == "PICTURE.KLA PICTURE2.KLA " ]] ||
    fail "a name clash is numbered ($(cut -f1 out | tr '\n' ' '))"
expect_status 1 "an input named as the output" "$cli" d64 create --overwrite picture.kla picture.kla
cmp -s picture.kla extracted/picture.kla.prg || fail "the input file was written"

head -c 150000 /dev/urandom >big1.prg
head -c 30000 /dev/urandom >big2.prg
expect_status 1 "a full disk" "$cli" d64 create full.d64 big1.prg big2.prg
grep -qF "big2.prg: disk full: 119 blocks needed, 73 free" err || fail "full disk: message ($(cat err))"
[[ -e full.d64 ]] && fail "a full disk wrote an image"
head -c 170000 /dev/urandom >huge.prg
expect_status 1 "a file bigger than a disk" "$cli" d64 create huge.d64 huge.prg
grep -qF "huge.prg: too big for a disk" err || fail "too big: message ($(cat err))"

expect_status 2 "--delay without --slideshow" "$cli" d64 create x.d64 --delay 3 picture.kla
expect_status 2 "--delay out of range" "$cli" d64 create x.d64 --slideshow --delay 2000 picture.kla
expect_status 1 "a slideshow of no picture" "$cli" d64 create x.d64 --slideshow Program.PRG
grep -qF "the slideshow has no picture to show" err || fail "no picture: message ($(cat err))"
[[ -e x.d64 ]] && fail "a slideshow of no picture wrote an image"
expect_status 0 "a slideshow" "$cli" d64 create show.d64 --slideshow --delay 4 picture.kla Program.PRG
grep -qF "Program.PRG: warning: not in the slideshow" err || fail "slideshow: the program is not named as left out"
expect_status 0 "list the slideshow disk" "$cli" d64 list show.d64
[[ "$(cut -f1 out | sed 's/\\xA0//g' | tr '\n' ' ')" == "SLIDESHOW PICTURE.KLA PROGRAM.PRG " ]] ||
    fail "the slideshow is not the first file ($(cut -f1 out | tr '\n' ' '))"
expect_status 0 "extract the slideshow" "$cli" d64 extract show.d64 SLIDESHOW -o show.prg
[[ "$(head -c 2 show.prg | od -An -tx1 | tr -d ' ')" == "0108" ]] || fail "the slideshow does not load at \$0801"
grep -qaF "PICTURE.KLA" show.prg || fail "the slideshow does not name its picture"
grep -qaF "PROGRAM.PRG" show.prg && fail "the slideshow names a file it cannot show"

if [[ -d "$samples/photos" ]]; then
    expect_status 0 "a PC picture is converted" "$cli" d64 create photo.d64 "$samples/photos/chelsea.png"
    expect_status 0 "extract the converted picture" "$cli" d64 extract photo.d64 CHELSEA.KLA -o chelsea.kla
    expect_status 0 "the same picture by convert" "$cli" convert "$samples/photos/chelsea.png" converted.kla
    cmp -s chelsea.kla converted.kla || fail "the picture on the disk is not what convert writes"
    expect_status 0 "--prg-of fli" "$cli" d64 create fli.d64 --prg-of fli "$samples/photos/chelsea.png"
    expect_status 0 "extract the FLI" "$cli" d64 extract fli.d64 CHELSEA.FLI -o chelsea.fli
    expect_status 0 "the same FLI by convert" "$cli" convert "$samples/photos/chelsea.png" converted.fli
    cmp -s chelsea.fli converted.fli || fail "the FLI on the disk is not what convert writes"
fi
finish "d64 create"
