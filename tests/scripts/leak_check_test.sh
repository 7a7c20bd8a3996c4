#!/usr/bin/env bash
# Sanitizer tree: a window on a private display without a session bus ends
# without a leak report (libdbus keeps the error buffer of its failed
# autolaunch; that one is suppressed), while a leak of ours under the event
# loop still fails the run with its report.
#   leak_check_test.sh LEAK_PROBE
set -euo pipefail

probe=${1:?usage: leak_check_test.sh LEAK_PROBE}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
work=$(mktemp -d /tmp/morvale-leak-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "leak_check_test: $*" >&2; exit 1; }

exec 3< <(Xvfb -displayfd 1 -screen 0 640x480x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 20 display_number <&3 || fail "Xvfb did not start"
export DISPLAY=:$display_number QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work
unset WAYLAND_DISPLAY

status=0
bash "$here/without_session_bus.sh" "$probe" >"$work/clean.log" 2>&1 || status=$?
[ $status -ne 77 ] || exit 77
[ $status -eq 0 ] || { cat "$work/clean.log" >&2; fail "a window without a leak of ours failed"; }

status=0
bash "$here/without_session_bus.sh" "$probe" --leak >"$work/leak.log" 2>&1 || status=$?
[ $status -ne 0 ] || fail "a leak of ours went unreported"
grep -q "SUMMARY: AddressSanitizer: 4321 byte(s) leaked in 1 allocation(s)" "$work/leak.log" ||
  { cat "$work/leak.log" >&2; fail "the report is not of our leak alone"; }
echo "leak_check_test: the libraries' leaks are suppressed, ours is reported"
