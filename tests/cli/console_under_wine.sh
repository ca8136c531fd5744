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
trap 'rm -f "$raw"' EXIT

on_console() { # arguments...: robot-solve's output on the console; returns its exit status
  script -qec "stty cols 500; '$wine' '$exe' $*" /dev/null </dev/null >"$raw"
  status=$?
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$raw" | tr -d '\r'
  return $status
}

check() { # expected exit status, arguments...
  expected=$1
  shift
  console=$(on_console "$@"; echo "exit $?")
  piped=$("$wine" "$exe" "$@" 2>&1; echo "exit $?")
  if [ "$console" != "$piped" ] || [ "${piped##*exit }" != "$expected" ]; then
    printf 'robot-solve %s\n-- on the console:\n%s\n-- through a pipe:\n%s\n' "$*" "$console" "$piped"
    fails=1
  fi
}

check 0 --size 2x2
check 64 --size 1x1
on_console --size 2x2 | grep -qx 'Подходит клеток: 4' || {
  echo "no count line in Cyrillic on the console"
  fails=1
}
exit $fails
