#!/usr/bin/env bash
# The window as a screen reader sees it through AT-SPI, on a private Xvfb display and a private
# session bus with its own accessibility bus: the field as a table of named cells walked and
# changed by keys, and the program editor's text as typed.
# Usage: window_accessibility.sh <ege-robot> [folder for logs]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing or the bus cannot start (ctest
# reports a skip).
set -u
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
command -v dbus-run-session >/dev/null || { echo "missing tool: dbus-run-session"; exit 77; }
[ -x "$launcher" ] || { echo "missing tool: $launcher"; exit 77; }
# Debian's Python, whose packages hold the bindings (python3-pyatspi), rather than another one
# first on the path.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" -c 'import pyatspi' 2>/dev/null || { echo "missing Python module: pyatspi"; exit 77; }
if [ -z "${E2E_SESSION_BUS:-}" ]; then
    # Everything below runs again on a session bus of its own, which ends with it.
    E2E_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
e2e_start "${2:-$(mktemp -d)}"

"$launcher" --launch-immediately >"$e2e_out/bus.log" 2>&1 &
bus_pid=$!
trap 'e2e_cleanup; kill "$bus_pid" 2>/dev/null; wait "$bus_pid" 2>/dev/null' EXIT
bus_up=""
for _ in $(seq 50); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        bus_up=1
        break
    fi
    sleep 0.1
done
[ -n "$bus_up" ] || { echo "the accessibility bus did not start"; cat "$e2e_out/bus.log"; exit 77; }

# Qt speaks to the bus without waiting for a screen reader to ask for it.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_launch "$app"

check() {
    "$py" "$here/atspi_check.py" "$@"
    local rc=$?
    [ "$rc" -eq 0 ] || { echo "check failed: $*"; cat "$e2e_out/app.log"; exit "$rc"; }
}

# The field, reached with Tab from "Решить" by way of "Разбор": its cursor starts on the
# top-left cell, the target's; Shift+Down puts a wall below it, Right moves on.
for _ in $(seq 4); do
    xdotool key Tab
    "$py" "$here/atspi_check.py" focused-now 'A1: цель' >/dev/null && break
done
check focus 'A1: цель'
check field 6 6
xdotool key shift+Down
check cell 0 0 'A1: стена снизу; цель'
xdotool key Right
check focus 'B1'
echo "the field reads as a table"

# The editor: everything in it replaced by two typed lines, read back from the bus.
xdotool mousemove --window "$e2e_win" 100 150 click 1
sleep 0.2
xdotool key ctrl+Prior ctrl+shift+Next ctrl+x
xdotool type --delay 30 'abc'
xdotool key Return
xdotool type --delay 30 'de'
check typed 'abc\nde'
check focus 'Программа'
echo "the editor reads as typed"

