#!/usr/bin/env bash
# The command frame of velkar-cli: exit statuses, messages naming the file, --help on every level.
set -u
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

expect_status() {  # expected-status description command...
    local expected="$1" what="$2"
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    if [[ $status -ne $expected ]]; then
        echo "FAIL: $what: status $status, expected $expected"; cat "$work/err"
        failures=$((failures + 1))
    fi
}

expect_in() {  # file text description
    if ! grep -qF -- "$2" "$1"; then
        echo "FAIL: $3: '$2' not in output:"; cat "$1"
        failures=$((failures + 1))
    fi
}

expect_status 0 "top-level help" "$cli" --help
expect_in "$work/out" "velkar-cli [--ini PATH] COMMAND" "top-level help"
for command in formats info render bench d64; do
    expect_status 0 "$command --help" "$cli" "$command" --help
    expect_in "$work/out" "$command" "$command --help"
done

expect_status 2 "no command" "$cli"
expect_status 2 "unknown command" "$cli" frobnicate
expect_in "$work/err" "unknown command frobnicate" "unknown command"
expect_status 2 "--ini without a path" "$cli" --ini
expect_status 2 "info without files" "$cli" info
expect_status 2 "render without -o" "$cli" render x.fli
expect_status 2 "bench with a bad repeat" "$cli" bench --repeat zero x.fli

echo "abc" >"$work/picture.xyz"
expect_status 1 "unknown extension" "$cli" info "$work/picture.xyz"
expect_in "$work/err" "velkar-cli: $work/picture.xyz: Unknown picture file extension (.xyz)" "unknown extension"
expect_status 1 "render of an unknown extension" "$cli" render "$work/picture.xyz" -o "$work/out.png"
[[ -e "$work/out.png" ]] && { echo "FAIL: a failed render wrote its output"; failures=$((failures + 1)); }

expect_status 0 "formats" "$cli" --ini "$work/none.ini" formats

exit $((failures > 0))
