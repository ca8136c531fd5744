# Shared by the real-window tests (sourced, not run): a private Xvfb display, the window program
# on it with the xcb platform, screenshots and the field's cells read from them.
# Exit codes of the tests: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).

e2e_xvfb_pid=""
e2e_app_pid=""
e2e_out=""
e2e_win=""

e2e_cleanup() {
    [ -n "$e2e_app_pid" ] && kill "$e2e_app_pid" 2>/dev/null && wait "$e2e_app_pid" 2>/dev/null
    [ -n "$e2e_xvfb_pid" ] && kill "$e2e_xvfb_pid" 2>/dev/null && wait "$e2e_xvfb_pid" 2>/dev/null
}

# e2e_start <folder for logs and screenshots>: checks the tools, starts Xvfb and sets DISPLAY.
e2e_start() {
    e2e_out=$1
    mkdir -p "$e2e_out"
    local tool
    for tool in Xvfb xdpyinfo xdotool xwd convert timeout; do
        command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 77; }
    done
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
    # The program's settings (the folder last used) go to a folder of the test, never to the
    # user's.
    mkdir -p "$e2e_out/config"
    export XDG_CONFIG_HOME
    XDG_CONFIG_HOME=$(cd "$e2e_out/config" && pwd)

    # Xvfb picks a free display itself and reports its number once it accepts clients. Without
    # -noreset it would reset (the keyboard map among it) whenever its last client leaves.
    rm -f "$e2e_out/display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$e2e_out/display" \
        2>"$e2e_out/xvfb.log" &
    e2e_xvfb_pid=$!
    local display="" _
    for _ in $(seq 100); do
        if [ -s "$e2e_out/display" ]; then
            display=":$(tr -d '[:space:]' <"$e2e_out/display")"
            break
        fi
        kill -0 "$e2e_xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$display" ] || { echo "Xvfb did not start"; cat "$e2e_out/xvfb.log"; exit 1; }
    for _ in $(seq 50); do
        xdpyinfo -display "$display" >/dev/null 2>&1 && break
        sleep 0.1
    done
    export DISPLAY=$display
}

# e2e_launch <ege-robot> [arguments...]: starts the program, waits for its window and gives it
# the focus; the window's id is in e2e_win.
e2e_launch() {
    QT_QPA_PLATFORM=xcb "$@" >"$e2e_out/app.log" 2>&1 &
    e2e_app_pid=$!
    e2e_win=$(timeout 15 xdotool search --sync --onlyvisible --name 'Решение задачи' | head -n 1)
    [ -n "$e2e_win" ] || { echo "the window did not appear"; cat "$e2e_out/app.log"; exit 1; }
    timeout 10 xdotool windowfocus --sync "$e2e_win" || { echo "the window took no focus"; exit 1; }
    sleep 0.3
}

e2e_alive() {
    kill -0 "$e2e_app_pid" 2>/dev/null || { echo "the program ended"; cat "$e2e_out/app.log"; exit 1; }
}

# e2e_shot <name>: a screenshot of the window as $e2e_out/<name>.png.
e2e_shot() {
    xwd -id "$e2e_win" -silent | convert xwd:- "$e2e_out/$1.png" || exit 1
}

# e2e_cell_colours <name>: the colour of each cell of the 6 x 6 field in the screenshot <name>,
# as RRGGBB, in run order (a1, a2 .. a6, b1 ..), one per line.
# The field's paint box sits at (16, 93) in the scroll box, which keeps the right 304 pixels of
# the 647-pixel client area. Cells are 40 pixels from the grid origin (5, 5), row 6 at the top;
# the sample point is 7 pixels inside each cell's top-left corner, clear of the grid, walls,
# paths and the target marker.
e2e_cell_colours() {
    local left=$((647 - 304 + 16 + 5 + 7)) top=$((93 + 5 + 7))
    local format="" c r
    for c in 0 1 2 3 4 5; do
        for r in 1 2 3 4 5 6; do
            format+="%[hex:p{$((left + 40 * c)),$((top + 40 * (6 - r)))}]\n"
        done
    done
    convert "$e2e_out/$1.png" -depth 8 -format "$format" info: || exit 1
}

# e2e_lime_cells <name>: the addresses of the lime cells in the screenshot <name>, in run order,
# one per line.
e2e_lime_cells() {
    local pixels
    pixels=$(e2e_cell_colours "$1") || exit 1
    local i=0 p
    while IFS= read -r p; do
        if [ "$p" = 00FF00 ]; then
            printf '%s%d\n' "$(printf "\\x$(printf %x $((97 + i / 6)))")" $((i % 6 + 1))
        fi
        i=$((i + 1))
    done <<<"$pixels"
}

# e2e_solve_expect <count>: releases F9, takes the screenshot "window" and checks that exactly
# <count> cells of the field are lime.
e2e_solve_expect() {
    xdotool key F9
    sleep 0.7
    e2e_alive
    e2e_shot window
    local lime
    lime=$(e2e_lime_cells window | wc -l)
    echo "lime cells: $lime"
    [ "$lime" -eq "$1" ] || { e2e_lime_cells window; exit 1; }
}

# e2e_answer_dialog <title> <key>: waits for the dialog titled <title>, takes its screenshot
# "dialog", presses <key> in it, waits until it has gone and gives the focus back to the window.
e2e_answer_dialog() {
    local dialog _
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
    [ -n "$dialog" ] || { echo "the dialog did not open"; cat "$e2e_out/app.log"; exit 1; }
    sleep 0.5
    xwd -id "$dialog" -silent | convert xwd:- "$e2e_out/dialog.png" || exit 1
    timeout 10 xdotool windowfocus --sync "$dialog" || true
    xdotool key "$2"
    for _ in $(seq 30); do
        xdotool search --onlyvisible --name "$1" >/dev/null || break
        sleep 0.1
    done
    ! xdotool search --onlyvisible --name "$1" >/dev/null ||
        { echo "$2 did not close the dialog"; exit 1; }
    timeout 10 xdotool windowfocus --sync "$e2e_win" || { echo "the window took no focus"; exit 1; }
    sleep 0.2
}
