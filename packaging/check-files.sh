#!/usr/bin/env bash
# Checks one of the files a Linux desktop reads, as the desktop's own tools read it. Quiet when
# the file is sound; otherwise prints what the tool found and exits 1.
#   check-files.sh desktop  FILE.desktop          desktop-file-validate says nothing, not even a hint
#   check-files.sh metainfo FILE.metainfo.xml     appstreamcli validate --no-net passes
#   check-files.sh mime     FILE.xml TYPE GLOB    update-mime-database takes it; GLOB is TYPE's
#   check-files.sh man      PAGE [PROGRAM]        man -l renders PAGE (plain or gzip) without a
#                                                 warning; with PROGRAM, every option of
#                                                 "PROGRAM --help" has an entry in PAGE
set -uo pipefail

fail() { printf '%s\n' "$@" >&2; exit 1; }

what=${1:-}
file=${2:-}
[ -f "$file" ] || fail "check-files.sh: no such file: $file"

case $what in
desktop)
  # Its hints count too: one of them is the menu showing an entry twice (two main categories).
  out=$(desktop-file-validate "$file" 2>&1) || fail "$out"
  [ -z "$out" ] || fail "$out"
  ;;
metainfo)
  out=$(appstreamcli validate --no-net --no-color "$file" 2>&1) || fail "$out"
  ;;
mime)
  type=$3 glob=$4
  tmp=$(mktemp -d) || exit 1
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/mime/packages"
  cp "$file" "$tmp/mime/packages/"
  out=$(XDG_DATA_DIRS=$tmp XDG_DATA_HOME=$tmp update-mime-database "$tmp/mime" 2>&1) || fail "$out"
  [ -z "$out" ] || fail "update-mime-database: $out"
  grep -qxF "$type" "$tmp/mime/types" || fail "$file: no MIME type $type"
  grep -Eq "^[0-9]+:$type:$(sed 's/[.*]/\\&/g' <<<"$glob")(:|\$)" "$tmp/mime/globs2" ||
    fail "$file: $glob is not a glob of $type"
  ;;
man)
  # man reads gzip-compressed pages itself; -Z stops before the output device, --warnings
  # turns on groff's warnings, which then go to stderr.
  err=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
  [ -z "$err" ] || fail "man -l $file:" "$err"
  program=${3:-}
  if [ -n "$program" ]; then
    help=$("$program" --help) || fail "$program --help failed"
    case $file in *.gz) text=$(gzip -dc "$file") ;; *) text=$(cat "$file") ;; esac
    missing=()
    # Option lines of the help start with blanks and a dash: "  -h,--help", "  --size WxH".
    while read -r opt; do
      roff=${opt//-/\\-}
      grep -qF -- "$roff" <<<"$text" || missing+=("$opt")
    done < <(grep -E '^ +-' <<<"$help" | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u)
    [ ${#missing[@]} -eq 0 ] || fail "$file has no entry for: ${missing[*]}"
  fi
  ;;
*)
  fail "usage: check-files.sh desktop|metainfo|mime|man FILE ..."
  ;;
esac
