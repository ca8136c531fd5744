#!/usr/bin/env bash
# Starts the window program on a private Xvfb display with the xcb platform, releases F9 and
# counts the lime cells of the field in a screenshot of the window: 21 on the start-up field.
# Usage: window_f9.sh <ege-robot> [folder for the screenshot]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
e2e_start "${2:-$(mktemp -d)}"
e2e_launch "$app"

e2e_solve_expect 21
