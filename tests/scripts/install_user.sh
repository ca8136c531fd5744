#!/usr/bin/env bash
# install_user.sh INSTALL_USER BUILD: installs BUILD's programs with install-user into a
# scratch home, twice (a reinstall), then --remove: the home holds again exactly what it held
# before, a file of someone else in a shared folder included; a second --remove refuses.
set -uo pipefail
script=$1 build=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf -- "$home"' EXIT
prefix=$home/.local
mkdir -p "$prefix/bin" "$prefix/share/mime/packages"
echo other >"$prefix/bin/other-tool"
snapshot() { (cd "$home" && find . -path ./.local/share/mime -prune -o -print | sort); }
before=$(snapshot)
run() { HOME=$home XDG_DATA_HOME=$prefix/share ROBOT_INSTALL_BUILD=$build "$script" "$@"; }
fail() { echo "install_user.sh: $*" >&2; exit 1; }

run "$prefix" >/dev/null || fail "the install failed"
run "$prefix" >/dev/null || fail "the reinstall failed"
[ -x "$prefix/bin/robot-solve" ] || fail "no robot-solve installed"
list=$prefix/share/ege-robot/install-user.list
grep -qx "f $prefix/bin/robot-solve" "$list" || fail "the list has no robot-solve: $(cat "$list")"
grep -qx "d $prefix/share/applications" "$list" || fail "the list has no folder it made"
grep -q "^d $prefix/bin\$" "$list" && fail "the list claims a folder that was there before"

out=$(run --remove "$prefix") || fail "--remove failed: $out"
[ "$out" = "Удалено из $prefix." ] || fail "--remove said: $out"
after=$(snapshot)
[ "$before" = "$after" ] || fail "the home differs after --remove:
$(diff <(echo "$before") <(echo "$after"))"
# The MIME folder was there before: it stays, without the task-file type.
[ -d "$prefix/share/mime/packages" ] || fail "the MIME folder that was there went"
[ -z "$(ls -A "$prefix/share/mime/packages")" ] || fail "a MIME package is left"

if out=$(run --remove "$prefix" 2>&1); then fail "a second --remove succeeded"; fi
[[ $out == *"не установлена"* ]] || fail "a second --remove said: $out"
exit 0
