#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it: its fields and dependencies (the
# runtime libraries, never the -dev packages), its contents, lintian's verdict, that apt can
# install it here, and, installed with dpkg into a scratch root, that the programs run from there,
# the installation passes the install checks, and removing it leaves nothing behind.
#
#   check_package.sh [SAMPLES_DIR]
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
samples="${1:-}"
for tool in dpkg dpkg-deb dpkg-shlibdeps cpack; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

echo "== building the package"
bash "$here/../../scripts/package.sh" >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
deb="$(tail -1 "$work/package.log")"
[[ -f "$deb" ]] || { echo "FAIL: no package: $(cat "$work/package.log")"; exit 1; }
echo "$deb"

echo "== its fields and contents"
dpkg-deb --field "$deb" Package Version Architecture Section Depends >"$work/fields.txt"
cat "$work/fields.txt"
grep -qx 'Package: velkar' "$work/fields.txt" || fail "Package field"
grep -qx 'Section: graphics' "$work/fields.txt" || fail "Section field"
depends="$(sed -n 's/^Depends: //p' "$work/fields.txt")"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libpng16-16 libgif7 libtiff6 zlib1g libstdc++6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] || fail "Depends lacks $library"
done
[[ "$depends" != *-dev* ]] || fail "Depends names a -dev package: $depends"
dpkg-deb --contents "$deb" | awk '{ print $6 }' >"$work/contents.txt"
for file in usr/bin/velkar usr/bin/velkar-cli usr/share/velkar/velkar.ini usr/share/applications/velkar.desktop \
    usr/share/mime/packages/velkar.xml usr/share/thumbnailers/velkar.thumbnailer usr/share/man/man1/velkar-cli.1.gz \
    usr/share/man/man1/velkar.1.gz usr/share/doc/velkar/copyright usr/share/doc/velkar/changelog.gz \
    usr/share/icons/hicolor/scalable/apps/velkar.svg usr/share/bash-completion/completions/velkar-cli; do
    grep -qx "./$file" "$work/contents.txt" || fail "the package lacks /$file"
done
grep -v '^\./usr/' "$work/contents.txt" | grep -vx './' && fail "the package installs outside /usr"

if command -v lintian >/dev/null; then
    echo "== lintian"
    lintian --no-tag-display-limit "$deb" 2>/dev/null | tee "$work/lintian.txt"
    grep -q '^E:' "$work/lintian.txt" && fail "lintian reports errors"
fi
if command -v apt-get >/dev/null; then
    echo "== apt can install it"
    apt-get --simulate install "$deb" >"$work/apt.txt" 2>&1 || fail "apt-get --simulate install: $(cat "$work/apt.txt")"
    grep -q '^Inst velkar ' "$work/apt.txt" || grep -q 'velkar is already the newest' "$work/apt.txt" || fail "apt-get would not install it: $(cat "$work/apt.txt")"
fi

echo "== installed into a scratch root with dpkg"
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root's own package list is empty, so the dependencies (this machine's libraries)
# are not checked there; apt did that above.
dpkg_here=(dpkg --root="$root" --log=/dev/null --force-not-root --force-script-chrootless)
"${dpkg_here[@]}" --force-depends --install "$deb" >"$work/dpkg.txt" 2>&1 || fail "dpkg --install: $(cat "$work/dpkg.txt")"
XDG_CONFIG_HOME="$work/config" "$root/usr/bin/velkar-cli" --help >"$work/help.txt" 2>&1 || fail "velkar-cli --help from the package: $(cat "$work/help.txt")"
grep -q '^usage: velkar-cli' "$work/help.txt" || fail "velkar-cli --help printed no usage"
bash "$here/check_install.sh" --root "$root" /usr "$samples" || fail "the install checks on the package"
"${dpkg_here[@]}" --purge velkar >"$work/dpkg.txt" 2>&1 || fail "dpkg --purge: $(cat "$work/dpkg.txt")"
left="$(find "$root" -path "$root/var/lib/dpkg" -prune -o -not -type d -print)"
[[ -z "$left" ]] || fail "removing the package left: $left"
[[ ! -e "$root/usr" ]] || [[ -z "$(find "$root/usr" -mindepth 1 -print -quit)" ]] || fail "removing the package left folders in /usr"

[[ $failures -eq 0 ]] && echo "all package checks passed"
exit $((failures > 0))
