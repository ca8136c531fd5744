#!/usr/bin/env bash
# Types a program of its own (Cyrillic, mixed letter case) into the real window's program
# editor with xdotool, releases F9 and checks that the lime cells of the field are exactly the
# cells robot-solve finds for the same program on the start-up field.
# Usage: window_typed_program.sh <ege-robot> <robot-solve> <clipboard reader>
#        [folder for the screenshots]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
export LC_ALL=C.UTF-8 # the program's letters are taken one by one below
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
solver=$2
clipboard=$3
e2e_start "${4:-$(mktemp -d)}"

program="$e2e_out/program.txt"
printf '%s\n' "ПОКА справа свободно" "вправо" "КОНЕЦ" \
    "пока сверху свободно ИЛИ слева свободно" "если сверху свободно то" "вверх" "иначе" \
    "влево" "конец" "Конец" >"$program"
expected=$("$solver" --program "$program" | grep -E '^[a-i][1-9]' | cut -c1-2)
[ -n "$expected" ] || { echo "robot-solve gave no cells"; exit 1; }
[ "$(wc -l <<<"$expected")" -ne 21 ] || { echo "the program must differ from the default"; exit 1; }

# The program is typed on the Russian keyboard layout, every letter as its key by keysym name
# (a capital with Shift), so that each letter has a key of its own in the map. (With only the
# US layout, xdotool remaps a spare key for every letter, and the program may read a key
# before its new map: letters get lost or doubled.) Control keys go on the US layout.
command -v setxkbmap >/dev/null || { echo "missing tool: setxkbmap"; exit 77; }
lower="абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
upper="АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
names=(a be ve ghe de ie io zhe ze i shorti ka el em en o pe er es te u ef ha tse che sha shcha
    hardsign yeru softsign e yu ya)
declare -A keysym=([" "]=space)
for ((i = 0; i < ${#lower}; i++)); do
    keysym[${lower:i:1}]=Cyrillic_${names[i]}
    keysym[${upper:i:1}]=shift+Cyrillic_${names[i]}
done
# type_line <text>: presses the keys of the text, one letter after the other.
type_line() {
    local keys=() c k
    for ((k = 0; k < ${#1}; k++)); do
        c=${1:k:1}
        [ -n "${keysym[$c]+set}" ] || { echo "no key for '$c'"; exit 1; }
        keys+=("${keysym[$c]}")
    done
    xdotool key --delay 20 "${keys[@]}"
}

e2e_launch "$app"
# Into the editor (on the page "ЕГЭ-2013", left half of the window), everything selected and
# cut, then the program typed line by line: Enter keeps the (empty) indent.
xdotool mousemove --window "$e2e_win" 100 150 click 1
sleep 0.2
xdotool key ctrl+Prior ctrl+shift+Next ctrl+x
setxkbmap -layout ru || { echo "no Russian keyboard layout"; exit 77; }
sleep 0.3
first=1
while IFS= read -r line; do
    [ "$first" -eq 1 ] || xdotool key Return
    first=0
    type_line "$line"
done <"$program"
setxkbmap -layout us
sleep 0.3
e2e_alive
e2e_shot typed

# What the editor holds, copied and read back from the clipboard (lines end in CR LF there).
xdotool key ctrl+Prior ctrl+shift+Next ctrl+c
sleep 0.2
want=$(sed 's/$/\r/' "$program" | head -c -2)
typed=$(QT_QPA_PLATFORM=xcb timeout 10 "$clipboard" 2>>"$e2e_out/clipboard.log")
[ "$typed" = "$want" ] || { echo "the editor holds:"; echo "$typed"; exit 1; }
xdotool key ctrl+Next # the selection collapses at the end of the text

# The editor colours what was typed: sides in fuchsia, moves in blue.
editor_colours=$(convert "$e2e_out/typed.png" -crop 330x220+4+98 +repage -unique-colors txt:-)
for colour in '#FF00FF' '#0000FF'; do
    grep -q "$colour" <<<"$editor_colours" || { echo "no $colour in the editor"; exit 1; }
done

xdotool key F9
sleep 0.7
e2e_alive
e2e_shot solved

found=$(e2e_lime_cells solved)
echo "lime cells: $(wc -l <<<"$found"), robot-solve: $(wc -l <<<"$expected")"
[ "$found" = "$expected" ] || {
    echo "window:"; echo "$found"; echo "robot-solve:"; echo "$expected"; exit 1
}
