# Sourced by the command-line tests: a working folder removed at the end (the current folder),
# fail to count failures, repeat to make fixture bytes, finish to end with the status.
set -u
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# repeat BYTE COUNT: COUNT copies of BYTE (as tr writes it, e.g. '\022').
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
# finish WHAT: the exit status of the whole test.
finish() {
    [[ $failures == 0 ]] && echo "all $1 checks passed"
    exit $((failures > 0))
}
