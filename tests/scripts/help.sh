#!/usr/bin/env bash
# help.sh SCRIPTS_FOLDER: every script there, given --help (and -h), prints its usage starting
# "Запуск: scripts/NAME" and exits 0 within seconds, before doing anything (a script that
# went on to install, build or test would take far longer or fail here).
set -uo pipefail
fail=0
for script in "$1"/*; do
  [ -f "$script" ] && [ -x "$script" ] || continue
  name=${script##*/}
  for flag in --help -h; do
    out=$(timeout 10 "$script" "$flag" 2>&1)
    rc=$?
    if [ $rc -ne 0 ] || [[ $out != "Запуск: scripts/$name"* ]]; then
      echo "$name $flag: exit $rc, printed:" >&2
      printf '%s\n' "$out" >&2
      fail=1
    fi
  done
done
exit $fail
