#!/usr/bin/env bash
# Starts the window program on a private Xvfb display with the xcb platform, releases F9 and
# counts the lime cells of the field in a screenshot of the window: 21 on the start-up field.
# Usage: window_f9.sh <ege-robot> [folder for the screenshot]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
app=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"

for tool in Xvfb xdpyinfo xdotool xwd convert timeout; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 77; }
done

xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Xvfb picks a free display itself and reports its number once it accepts clients.
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
display=""
for _ in $(seq 100); do
    if [ -s "$out/display" ]; then
        display=":$(tr -d '[:space:]' <"$out/display")"
        break
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$display" ] || { echo "Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
for _ in $(seq 50); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    sleep 0.1
done
export DISPLAY=$display

QT_QPA_PLATFORM=xcb "$app" >"$out/app.log" 2>&1 &
app_pid=$!

win=$(timeout 15 xdotool search --sync --onlyvisible --name 'Решение задачи' | head -n 1)
[ -n "$win" ] || { echo "the window did not appear"; cat "$out/app.log"; exit 1; }
timeout 10 xdotool windowfocus --sync "$win" || { echo "the window took no focus"; exit 1; }
sleep 0.3
xdotool key F9
sleep 0.7
kill -0 "$app_pid" 2>/dev/null || { echo "the program ended"; cat "$out/app.log"; exit 1; }

xwd -id "$win" -silent | convert xwd:- "$out/window.png" || exit 1

# The field's paint box sits at (16, 93) in the scroll box, which keeps the right 304 pixels
# of the 647-pixel client area. Cells are 40 pixels from the grid origin (5, 5); the sample
# point is 7 pixels inside each cell's top-left corner, clear of the grid, walls, paths and
# the target marker.
left=$((647 - 304 + 16 + 5 + 7))
top=$((93 + 5 + 7))
format=""
for c in 0 1 2 3 4 5; do
    for r in 0 1 2 3 4 5; do
        format+="%[pixel:p{$((left + 40 * c)),$((top + 40 * r))}]\n"
    done
done
pixels=$(convert "$out/window.png" -format "$format" info:) || exit 1
lime=$(grep -c -E '^(lime|#00FF00|srgb\(0,255,0\))$' <<<"$pixels")
echo "lime cells: $lime"
[ "$lime" -eq 21 ] || { echo "$pixels" | sort | uniq -c; exit 1; }
