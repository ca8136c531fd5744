#!/bin/sh
# robot-solve.exe writing to a console shows the same text that it writes to a pipe, Cyrillic
# included, whatever the console's code page. Under wine a pseudo-terminal (from script(1))
# stands for the console; its cursor sequences and carriage returns are taken out.
# Usage: console_under_wine.sh <wine loader> <robot-solve.exe>
set -u
wine=$1
exe=$2
fails=0
raw=$(mktemp) || exit 1
loop=$(mktemp) || exit 1
trap 'rm -f "$raw" "$loop"' EXIT
printf 'ПОКА СЛЕВА СВОБОДНО\nКОНЕЦ\n' >"$loop"

quoted() { # one argument, quoted for sh
  printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"
}

on_console() { # arguments...: robot-solve's output on the console; returns its exit status
  command="stty cols 1000; $(quoted "$wine") $(quoted "$exe")"
  for a in "$@"; do
    command="$command $(quoted "$a")"
  done
  timeout 60 script -qec "$command" /dev/null </dev/null >"$raw"
  status=$?
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$raw" | tr -d '\r'
  return $status
}

check() { # expected exit status, arguments...
  expected=$1
  shift
  console=$(on_console "$@"; echo "exit $?")
  piped=$(timeout 60 "$wine" "$exe" "$@" 2>&1; echo "exit $?")
  if [ "$console" != "$piped" ] || [ "${piped##*exit }" != "$expected" ]; then
    printf 'robot-solve %s\n-- on the console:\n%s\n-- through a pipe:\n%s\n' "$*" "$console" "$piped"
    fails=1
  fi
}

check 0 --size 2x2
check 0 --size 3x2 --walls "" --target c1 --json
check 1 --program "$loop"
check 64 --size 1x1
on_console --size 2x2 | grep -qx 'Подходит клеток: 4' || {
  echo "no count line in Cyrillic on the console"
  fails=1
}
exit $fails
