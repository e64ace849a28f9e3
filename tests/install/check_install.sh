#!/usr/bin/env bash
# Installs a build tree into a scratch prefix other than the one it was configured with
# (cmake --install --prefix) and checks what a Linux desktop gets from it: every file is there,
# the desktop entry validates and names the installed program, the file types name every
# registered C64 extension (by content where the format has a signature), the thumbnailer's own
# Exec line writes thumbnails of the right size and nothing for a non-picture, the man pages
# render, the bash completion completes, and the installed programs find the shipped settings in
# share/velkar.
#
#   check_install.sh BUILD_DIR [SAMPLES_DIR]      or, on an installed root (a package's):
#   check_install.sh --root ROOT PREFIX [SAMPLES_DIR]
set -u
if [[ "$1" == --root ]]; then
    root="$2" prefix="$3" samples="${4:-}"
    work="$(mktemp -d)"
else
    build="$1" samples="${2:-}"
    work="$(mktemp -d)"
    root=""
    prefix="$work/prefix"
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
fi
trap 'rm -rf "$work"' EXIT
[[ -n "$samples" && -d "$samples" ]] && samples="$(cd "$samples" && pwd)"
for tool in desktop-file-validate update-mime-database xdg-mime gio man python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
p="$root$prefix"
# The installed programs with a settings folder of their own: the shipped defaults only.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data-home"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
cli="$p/bin/velkar-cli"

echo "== the installed files"
for file in bin/velkar bin/velkar-cli share/velkar/velkar.ini share/velkar/cbm.ttf share/velkar/cbmdir.fon \
    share/applications/velkar.desktop share/mime/packages/velkar.xml share/thumbnailers/velkar.thumbnailer \
    share/icons/hicolor/48x48/apps/velkar.png share/icons/hicolor/128x128/apps/velkar.png \
    share/icons/hicolor/256x256/apps/velkar.png share/icons/hicolor/scalable/apps/velkar.svg \
    share/bash-completion/completions/velkar-cli; do
    [[ -s "$p/$file" ]] || fail "missing $prefix/$file"
done
for page in velkar velkar-cli; do
    ls "$p/share/man/man1/$page.1" "$p/share/man/man1/$page.1.gz" >/dev/null 2>&1 ||
        [[ -s "$p/share/man/man1/$page.1" || -s "$p/share/man/man1/$page.1.gz" ]] || fail "missing the man page $page.1"
done
[[ -x "$p/bin/velkar" && -x "$cli" ]] || fail "the programs are not executable"
python3 - "$p/share/icons/hicolor" <<'PYTHON' || fail "an icon PNG has the wrong size"
import struct, sys
for size in (48, 128, 256):
    data = open(f"{sys.argv[1]}/{size}x{size}/apps/velkar.png", "rb").read(24)
    assert struct.unpack(">II", data[16:24]) == (size, size), size
PYTHON

echo "== the registered C64 types"
# Every extension whose picture class is a C64 one (PC pictures are the desktop's own types).
"$cli" formats >"$work/formats.txt" 2>"$work/err.txt" || fail "installed velkar-cli formats: $(cat "$work/err.txt")"
mapfile -t extensions < <(awk -F'\t' '{ class[$1] = $3 } END { for (e in class) if (class[e] != "TPcPic") print e }' "$work/formats.txt" | sort)
[[ ${#extensions[@]} -gt 30 ]] || fail "only ${#extensions[@]} C64 extensions registered"
# The settings-described formats come from the shipped velkar.ini in share/velkar.
grep -q $'^koa\t.*\tTIniPic$' "$work/formats.txt" || fail "the installed velkar-cli did not read share/velkar/velkar.ini"

echo "== the desktop entry"
desktop="$p/share/applications/velkar.desktop"
desktop-file-validate "$desktop" >"$work/validate.txt" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate.txt")"
[[ ! -s "$work/validate.txt" ]] || fail "desktop-file-validate warns: $(cat "$work/validate.txt")"
grep -qx 'Categories=Graphics;Viewer;2DGraphics;' "$desktop" || fail "Categories"
# The entry names the program where it was installed, whatever prefix the build was configured with.
desktop_exec="$(sed -n 's/^Exec=//p' "$desktop")" desktop_try="$(sed -n 's/^TryExec=//p' "$desktop")"
[[ "$desktop_exec" == "$prefix/bin/velkar %F" ]] || fail "desktop Exec line: $desktop_exec"
[[ "$desktop_try" == "$prefix/bin/velkar" && -x "$root$desktop_try" ]] || fail "desktop TryExec line: $desktop_try"
mime_line="$(sed -n 's/^MimeType=//p' "$desktop")"
thumb="$p/share/thumbnailers/velkar.thumbnailer"
thumb_types="$(sed -n 's/^MimeType=//p' "$thumb")"
for ext in "${extensions[@]}"; do
    [[ ";$mime_line" == *";image/x-c64-$ext;"* ]] || fail "desktop entry lacks image/x-c64-$ext"
    [[ ";$thumb_types" == *";image/x-c64-$ext;"* ]] || fail "thumbnailer lacks image/x-c64-$ext"
done
[[ ";$mime_line" == *";application/x-d64;"* ]] || fail "desktop entry lacks application/x-d64"
[[ ";$thumb_types" == *";application/x-d64;"* ]] || fail "the thumbnailer lacks disk images"

echo "== the file types"
mime_dir="$work/mime-share/mime"
mkdir -p "$mime_dir/packages"
cp "$p/share/mime/packages/velkar.xml" "$mime_dir/packages/"
update-mime-database "$mime_dir" >"$work/update.txt" 2>&1 || fail "update-mime-database: $(cat "$work/update.txt")"
grep -qi 'warning\|error' "$work/update.txt" && fail "update-mime-database complains: $(cat "$work/update.txt")"
# xdg-mime as a GNOME desktop asks it (through gio), over the installed database alone.
type_of() { XDG_DATA_DIRS="$work/mime-share" XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$1" 2>/dev/null; }
probes="$work/probes"
mkdir -p "$probes"
for ext in "${extensions[@]}"; do
    head -c 300 /dev/zero >"$probes/probe.$ext"
    got="$(type_of "$probes/probe.$ext")"
    [[ "$got" == "image/x-c64-$ext" ]] || fail "probe.$ext is '$got'"
done
upper="$probes/PICTURE.KOA"
head -c 300 /dev/zero >"$upper"
[[ "$(type_of "$upper")" == image/x-c64-koa ]] || fail "PICTURE.KOA is '$(type_of "$upper")'"
head -c 300 /dev/zero >"$probes/disk.d64"
[[ "$(type_of "$probes/disk.d64")" == application/x-d64 ]] || fail "disk.d64 is '$(type_of "$probes/disk.d64")'"
# By content: files without an extension, each carrying one format's signature.
python3 - "$probes" <<'PYTHON'
import sys
def at(size, *parts):
    data = bytearray(size)
    for offset, text in parts:
        data[offset:offset + len(text)] = text
    return bytes(data)
files = {
    "fp2": at(33694, (0, b"\xf0\x3fFUNPAINT (MT) ")),
    "gun": at(33603, (1, b"\x40"), (1002, b"GUNPAINT (JZ)   ")),
    "dlp": at(4000, (1, b"\x58DRAZLACE! 1.0")),
    "4bt": at(2000, (0, b"GOD0")),
    "clp": at(2000, (0, b"GOD1")),
    "cgx": at(2000, (0, b"RIFF\xc8\x07\x00\x00CGFX")),
    "geo": at(5000, (30, b"PRG formatted GEOS file V1.0"), (329, b"Paint Image V1.1")),
}
for ext, data in files.items():
    open(f"{sys.argv[1]}/signed-{ext}", "wb").write(data)
open(f"{sys.argv[1]}/geos-application", "wb").write(at(5000, (30, b"PRG formatted GEOS file V1.0"), (329, b"geoCalc     V1.0")))
PYTHON
for ext in fp2 gun dlp 4bt clp cgx geo; do
    got="$(type_of "$probes/signed-$ext")"
    [[ "$got" == "image/x-c64-$ext" ]] || fail "a file with the $ext signature and no extension is '$got'"
done
[[ "$(type_of "$probes/geos-application")" != image/x-c64-geo ]] || fail "a GEOS application passes for a picture"
if [[ -n "$samples" && -d "$samples" ]]; then
    for pair in fp2:fp2/dlph__a_cherry_to_cherish4-wiki.fp2 gun:gun/dlph__Gunpaint.gun "dlp:drl/dlph__testpack [packed].drl" \
        geo:geo/a10__gdesk64v106d.d64__GEOSMP1-1999.PIC.geo; do
        ext="${pair%%:*}" file="$samples/${pair#*:}"
        [[ -f "$file" ]] || continue
        cp "$file" "$probes/sample-$ext"  # a copy in the scratch folder, named without its extension
        got="$(type_of "$probes/sample-$ext")"
        [[ "$got" == "image/x-c64-$ext" ]] || fail "$(basename "$file") without its name is '$got'"
    done
fi

echo "== the thumbnailer"
grep -q '^Exec=.* thumbnail %i %o %s$' "$thumb" || fail "thumbnailer Exec line: $(grep ^Exec "$thumb")"
exec_line="$(sed -n 's/^Exec=//p' "$thumb")"
# The thumbnailer names the installed program by its final path; installed under a root (a
# package's), it lives there.
[[ "$exec_line" == "$prefix/bin/velkar-cli "* ]] || fail "the thumbnailer does not name $prefix/bin/velkar-cli"
try_exec="$(sed -n 's/^TryExec=//p' "$thumb")"
[[ "$try_exec" == "$prefix/bin/velkar-cli" && -x "$root$try_exec" ]] || fail "thumbnailer TryExec line: $try_exec"
run_thumbnailer() {  # in out size: the Exec line with its fields filled in, as a file manager runs it
    local words=() word command=()
    read -r -a words <<<"$exec_line"
    for word in "${words[@]}"; do
        case "$word" in
            %i) command+=("$1") ;;
            %o) command+=("$2") ;;
            %s) command+=("$3") ;;
            *) command+=("${word/#$prefix/$p}") ;;
        esac
    done
    "${command[@]}"
}
png_size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1" 2>/dev/null; }
python3 -c 'import sys; sys.stdout.buffer.write(b"\x00\x60" + bytes(10000) + b"\x06")' >"$work/fixture koala.koa"
thumbnails=("$work/fixture koala.koa")
if [[ -n "$samples" && -d "$samples" ]]; then
    for folder in kla koa fli mci fp2 drl afl geo d64; do
        first="$(ls "$samples/$folder"/* 2>/dev/null | head -1)"
        [[ -n "$first" ]] && thumbnails+=("$first")
    done
fi
for size in 128 256; do
    for file in "${thumbnails[@]}"; do
        out="$work/thumb-$size.png"
        rm -f "$out"
        run_thumbnailer "$file" "$out" "$size" 2>"$work/err.txt" || { fail "thumbnailer on $file: $(cat "$work/err.txt")"; continue; }
        got="$(png_size "$out")"
        [[ "$got" == "${size}x"* || "$got" == *"x$size" ]] || fail "thumbnail of $file at $size is '$got'"
    done
done
printf 'not a picture' >"$work/notes.koa"
rm -f "$work/none.png"
run_thumbnailer "$work/notes.koa" "$work/none.png" 128 2>/dev/null && fail "the thumbnailer accepted a non-picture"
[[ ! -e "$work/none.png" ]] || fail "the thumbnailer wrote a thumbnail of a non-picture"

echo "== the man pages and the completion"
for page in velkar velkar-cli; do
    file="$(ls "$p/share/man/man1/$page.1"* | head -1)"
    MANWIDTH=80 man -l "$file" >"$work/man.txt" 2>"$work/man-err.txt" || fail "man -l $page: $(cat "$work/man-err.txt")"
    [[ ! -s "$work/man-err.txt" ]] || fail "man -l $page warns: $(cat "$work/man-err.txt")"
    grep -q '^NAME' "$work/man.txt" || fail "man page $page has no NAME"
done
# Every command velkar-cli knows has its place in the man page and the completion.
mapfile -t commands < <("$cli" --help | sed -n '/^commands:/,$p' | awk '/^  [a-z]/ { print $1 }' |
    while read -r word; do "$cli" "$word" --help 2>/dev/null | grep -q "^usage: velkar-cli $word" && echo "$word"; done | sort -u)
MANWIDTH=200 man -l "$(ls "$p/share/man/man1/velkar-cli.1"* | head -1)" >"$work/man.txt" 2>/dev/null
for command in "${commands[@]}"; do
    grep -Eq "^ +$command( |$)" "$work/man.txt" || fail "man velkar-cli lacks the command $command"
done
completions() {  # the words completed after velkar-cli ARGS... CURRENT
    bash -c 'source "$1"; shift; COMP_WORDS=(velkar-cli "$@"); COMP_CWORD=$#; _velkar_cli; printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$p/share/bash-completion/completions/velkar-cli" "$@"
}
for command in "${commands[@]}"; do
    completions "" | grep -qx "$command" || fail "the completion lacks the command $command"
done
completions thumb | grep -qx thumbnail || fail "thumb does not complete to thumbnail"
completions render --in | grep -qx -- --index || fail "render --in does not complete to --index"

[[ $failures -eq 0 ]] && echo "all install checks passed"
exit $((failures > 0))
