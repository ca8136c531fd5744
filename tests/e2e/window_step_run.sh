#!/usr/bin/env bash
# The step run in the real window: with the mouse over a1, F8 starts it and takes a step; three
# more F8 bring the robot up to a2 (the move of "ИНАЧЕ вверх"), drawn there; Esc gives back the
# plain picture. Then a Shift+click on b5 starts a run that plays on by itself.
# Usage: window_step_run.sh <ege-robot> [folder for the screenshots]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
e2e_start "${2:-$(mktemp -d)}"

# The field's paint box in the window's client area (see e2e_lime_cells).
field_x=$((647 - 304 + 16))
field_y=93
pixel() { # <name> <x> <y>: the colour at a point of the field picture, as RRGGBB
    convert "$e2e_out/$1.png" -depth 8 -format "%[hex:p{$((field_x + $2)),$((field_y + $3))}]" info:
}
robot=FFA500

e2e_launch "$app"
e2e_shot plain
xdotool mousemove --window "$e2e_win" $((field_x + 25)) $((field_y + 225)) # a1
sleep 0.2
xdotool key F8 F8 F8 F8
sleep 0.8
e2e_alive
e2e_shot stepped
[ "$(pixel stepped 25 185)" = $robot ] || { echo "the robot is not in a2 after four steps"; exit 1; }
[ "$(pixel stepped 25 225)" != $robot ] || { echo "the robot is still in a1"; exit 1; }
xdotool key Escape
sleep 0.4
e2e_shot stopped
[ "$(pixel stopped 25 185)" = "$(pixel plain 25 185)" ] || { echo "Esc left the robot"; exit 1; }

# Shift+click on b5 (centre 65, 65): the robot goes left to a5 and up, on its own.
xdotool mousemove --window "$e2e_win" $((field_x + 65)) $((field_y + 65))
xdotool keydown shift click 1 keyup shift
sleep 3
e2e_alive
e2e_shot played
[ "$(pixel played 65 65)" != $robot ] || { echo "the robot did not leave b5"; exit 1; }
echo "the robot walks in the window"
