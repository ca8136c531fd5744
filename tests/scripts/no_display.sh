#!/usr/bin/env bash
# no_display.sh EGE_ROBOT: without a graphical session (no display variable, or one naming no
# display) the window program says so in Russian and exits 1, neither aborting nor speaking
# Qt's English; the worksheet mode needs no display.
set -uo pipefail
app=$1
fail() { echo "no_display.sh: $*" >&2; exit 1; }
tmp=$(mktemp -d) || exit 1
trap 'rm -rf -- "$tmp"' EXIT
for display in "" ":97"; do
  err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" HOME="$tmp" \
        XDG_RUNTIME_DIR="$tmp" timeout 20 "$app" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 1 ] || fail "DISPLAY='$display': exit $rc ($err)"
  [[ $err == *"нужен графический сеанс"* ]] || fail "DISPLAY='$display' said: $err"
  [[ $err != *"could not connect"* ]] || fail "DISPLAY='$display' spoke Qt's English: $err"
done
# --sheet gets as far as its own argument check.
err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY HOME="$tmp" XDG_RUNTIME_DIR="$tmp" \
      timeout 20 "$app" --sheet 2>&1)
[[ $err == *"--sheet"* && $err != *"графический сеанс"* ]] || fail "--sheet said: $err"
exit 0
