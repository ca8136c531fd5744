#!/usr/bin/env bash
# A picture of a field pasted into the real window: a screenshot of the window reads as its
# start-up field; a 6 x 6 field drawn by ImageMagick (a grey grid, 4-pixel walls, a grey target
# cell) is read by robot-solve --field-image as drawn; put on
# the display's clipboard as an image, Ctrl+Shift+V opens "Поле с картинки", Return (OK) makes it
# the window's field, and F9 marks the cells robot-solve counts for that field.
# Usage: window_field_image_paste.sh <ege-robot> <robot-solve> <clipboard tool> [folder]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
solver=$2
clipboard=$3
e2e_start "${4:-$(mktemp -d)}"
owner_pid=""
trap '[ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null; e2e_cleanup' EXIT

# Cells of 40 pixels from (20, 20): walls a1b1, c3c2, d6e6 and f2f1, the target a6 filled.
picture=$e2e_out/field.png
grid=()
for k in 1 2 3 4 5; do
    grid+=(-draw "line $((20 + 40 * k)),20 $((20 + 40 * k)),260" -draw "line 20,$((20 + 40 * k)) 260,$((20 + 40 * k))")
done
convert -size 300x290 xc:white -stroke none -fill '#b0b0b0' -draw "rectangle 20,20 60,60" \
    -fill none -stroke '#909090' -strokewidth 1 "${grid[@]}" \
    -stroke black -strokewidth 3 -draw "rectangle 20,20 260,260" \
    -strokewidth 4 -draw "line 60,220 60,260" -draw "line 100,180 140,180" \
    -draw "line 180,20 180,60" -draw "line 220,220 260,220" "$picture" || exit 1

expected='--size 6x6
--walls "a1b1, c3c2, d6e6, f2f1"
--target a6'
read_back=$("$solver" --field-image "$picture")
[ "$read_back" = "$expected" ] || { printf 'robot-solve read:\n%s\n' "$read_back"; exit 1; }
count=$("$solver" --walls "a1b1 c3c2 d6e6 f2f1" --target a6 | tail -n 1 | grep -o '[0-9]*$')
echo "robot-solve counts $count cells"

e2e_launch "$app"
# A screenshot of the whole window reads as the start-up field.
e2e_shot startup
startup=$("$solver" --field-image "$e2e_out/startup.png")
[ "$startup" = '--size 6x6
--walls "a2b2, a3b3, a4b4, b5b4, d2e2, d4e4, d6e6"
--target a6' ] || { printf 'the window screenshot read as:\n%s\n' "$startup"; exit 1; }
QT_QPA_PLATFORM=xcb "$clipboard" --set-image "$picture" >"$e2e_out/owner.log" 2>&1 &
owner_pid=$!
for _ in $(seq 50); do
    grep -q ready "$e2e_out/owner.log" && break
    sleep 0.1
done
grep -q ready "$e2e_out/owner.log" || { echo "the clipboard was not set"; exit 1; }

timeout 10 xdotool windowfocus --sync "$e2e_win" || { echo "the window took no focus"; exit 1; }
xdotool key ctrl+shift+v
e2e_answer_dialog 'Поле с картинки' Return
e2e_solve_expect "$count"
