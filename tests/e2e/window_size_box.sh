#!/usr/bin/env bash
# The field-size boxes in the real window: a wheel turned over the height box while the editor
# has the focus changes nothing, and End, Backspace, 9 typed into the width box of the start-up
# field widens it to 9 columns with all seven start-up walls still on screen.
# Usage: window_size_box.sh <ege-robot> [folder for the screenshots]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
e2e_start "${2:-$(mktemp -d)}"
e2e_launch "$app"

# walls_missing <shot> <client width>: the start-up walls not drawn in the screenshot, by name.
# The paint box sits at (16, 93) in the scroll box at the right edge, 304 + 40 (W - 6) pixels
# wide. Walls are 3 pixels wide; each is sampled one pixel beside its grid line, where the
# dotted grid does not reach.
walls_missing() {
    local left=$(($2 - $3 + 16)) top=93 format="" wall
    local -A at=([a2b2]="44,185" [a3b3]="44,145" [a4b4]="44,105" [b5b4]="65,84"
        [d6e6]="164,25" [d4e4]="164,105" [d2e2]="164,185")
    local names=(a2b2 a3b3 a4b4 b5b4 d6e6 d4e4 d2e2)
    for wall in "${names[@]}"; do
        format+="%[pixel:p{$((left + ${at[$wall]%,*})),$((top + ${at[$wall]#*,}))}]\n"
    done
    local i=0 p
    while IFS= read -r p; do
        grep -q -E '^(black|#000000|srgb\(0,0,0\))$' <<<"$p" || echo "${names[i]}"
        i=$((i + 1))
    done < <(convert "$e2e_out/$1.png" -format "$format" info:)
}
# window_width: the window's width in pixels.
window_width() {
    xdotool getwindowgeometry "$e2e_win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p'
}

# The editor takes the focus; two wheel notches down over the height box (at 263, 9).
xdotool mousemove --window "$e2e_win" 100 150 click 1
sleep 0.2
xdotool mousemove --window "$e2e_win" 280 22 click 5 click 5
sleep 0.4
e2e_alive
e2e_shot wheel
missing=$(walls_missing wheel 647 304)
[ -z "$missing" ] || { echo "after the wheel, walls missing: $missing"; exit 1; }
[ "$(window_width)" = 647 ] || { echo "the window changed to $(window_width) wide"; exit 1; }

# Into the width box (at 160, 9): End, Backspace, 9; then back into the editor.
xdotool mousemove --window "$e2e_win" 175 22 click 1
sleep 0.2
xdotool key --delay 80 End BackSpace 9
sleep 0.3
xdotool mousemove --window "$e2e_win" 100 150 click 1
sleep 0.4
e2e_alive
e2e_shot typed
width=$(window_width)
[ "$width" = $((647 + 120)) ] || { echo "the window is $width wide, not 767"; exit 1; }
missing=$(walls_missing typed "$width" 424)
[ -z "$missing" ] || { echo "after End, Backspace, 9, walls missing: $missing"; exit 1; }
echo "seven walls on the 9-column field"
