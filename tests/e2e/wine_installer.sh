#!/usr/bin/env bash
# The Windows installer under wine, in the (new, empty) prefix WINEPREFIX names: a silent run
# (/S) installs the program for the user with its Start-menu entry, uninstall entry and file
# association; a task file opened as a double click opens it (through that association) in the
# installed window, which solves it as robot-solve.exe does; the silent uninstaller then leaves
# neither the folder nor the entries behind.
# Usage: wine_installer.sh <wine64> <wineserver> <setup.exe> <robot-solve.exe> <folder for logs>
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
wine=$1 wineserver=$2 setup=$3 solve=$4
e2e_start "$5"
winpath() { echo "Z:${1//\//\\}"; }
reg_export() { # key: the key as a .reg text in UTF-8, or nothing when it does not exist
  rm -f "$e2e_out/key.reg"
  "$wine" reg export "$1" "$(winpath "$e2e_out/key.reg")" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$e2e_out/key.reg" | tr -d '\r'
}
reg_value() { # key value: the value's text ("@" for the default), or nothing
  local name='"'$2'"'
  [ "$2" = @ ] && name=@
  reg_export "$1" | sed -n "s/^$name=\"\(.*\)\"$/\1/p" | head -n 1
}

timeout 300 "$wine" wineboot -i >/dev/null 2>&1 || { echo "the wine prefix could not be made"; exit 1; }
timeout 120 "$wine" "$setup" /S >"$e2e_out/setup.log" 2>&1 || { echo "the installer failed"; cat "$e2e_out/setup.log"; exit 1; }
"$wineserver" -w

installed=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/ege-robot' -type d | head -n 1)
[ -n "$installed" ] && [ -f "$installed/ege-robot.exe" ] || { echo "no ege-robot.exe under %LOCALAPPDATA%\\Programs\\ege-robot"; exit 1; }
for f in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
         libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll fonts/LiberationMono-Regular.ttf \
         fonts/DejaVuSans.ttf fonts/LICENSE-DejaVu.txt translations/qtbase_ru.qm help/ege-robot-help.html robot-solve.exe Uninstall.exe; do
  [ -f "$installed/$f" ] || { echo "the installer did not put $f in place"; exit 1; }
done
shortcut=$(find "$WINEPREFIX/drive_c/users" -name 'Робот ЕГЭ.lnk' | head -n 1)
[ -n "$shortcut" ] || { echo "no Start-menu entry \"Робот ЕГЭ\""; exit 1; }
uninst='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ege-robot'
[ "$(reg_value "$uninst" DisplayName)" = "Робот ЕГЭ" ] || { echo "no entry among the installed programs"; exit 1; }
[ "$(reg_value 'HKCU\Software\Classes\.json' @)" = EgeRobot.Task ] || { echo "task files are not associated"; exit 1; }
echo "installed into %LOCALAPPDATA%\\Programs\\ege-robot with its Start-menu entry"

# Windows reads a user's classes (HKCU\Software\Classes) as part of HKEY_CLASSES_ROOT; wine 8
# does not, so the two keys a double click goes through are copied to the machine's classes, as
# Windows would see them.
for key in '.json' 'EgeRobot.Task\shell\open\command'; do
  value=$(reg_value "HKCU\Software\Classes\\$key" @ | sed 's/\\"/"/g; s/\\\\/\\/g')
  "$wine" reg add "HKLM\Software\Classes\\$key" /ve /d "$value" /f >/dev/null 2>&1 ||
    { echo "could not copy $key to the machine's classes"; exit 1; }
done

# A double click: the shell opens the file with the program its type names.
task="$e2e_out/задача.robot.json"
cat >"$task" <<'TASK'
{"format": "ege-robot-task", "version": 1, "size": "6x6",
 "walls": ["c2c1", "b2c2", "e5e6", "a4b4"], "target": "a1",
 "program2013": ["ПОКА снизу свободно ИЛИ слева свободно", "  ЕСЛИ снизу свободно ТО вниз",
                 "  ИНАЧЕ влево", "  КОНЕЦ", "КОНЕЦ"]}
TASK
expected=$("$wine" "$solve" --task "$(winpath "$task")" | tr -d '\r' | sed -n 's/^Подходит клеток: //p')
[ -n "$expected" ] && [ "$expected" -ne 21 ] || { echo "robot-solve.exe gave no usable count"; exit 1; }
echo "robot-solve.exe: $expected"
e2e_launch "$wine" start /wait /unix "$task"
e2e_solve_expect "$expected"
"$wineserver" -k >/dev/null 2>&1
"$wineserver" -w
e2e_app_pid=""

# The window's settings are taken away too (one is written here: the window may have
# written none).
"$wine" reg add 'HKCU\Software\ege-robot\ege-robot\StepRun' /v Speed /d 7 /f >/dev/null 2>&1
# The uninstaller copies itself away and runs from there: wait for every process to end.
timeout 120 "$wine" "$installed/Uninstall.exe" /S >"$e2e_out/uninstall.log" 2>&1
timeout 120 "$wineserver" -w
if [ -e "$installed" ]; then
  echo "the uninstaller left $(find "$installed" | wc -l) files and folders:"
  find "$installed" | head -n 20
  exit 1
fi
[ -z "$(find "$WINEPREFIX/drive_c/users" -name 'Робот ЕГЭ.lnk')" ] || { echo "the Start-menu entry is still there"; exit 1; }
[ -z "$(reg_value "$uninst" DisplayName)" ] || { echo "the uninstall entry is still there"; exit 1; }
[ -z "$(reg_value 'HKCU\Software\Classes\.json' @)" ] || { echo "the .json association is still there"; exit 1; }
[ -z "$(reg_export 'HKCU\Software\Classes\.json\OpenWithProgids')" ] || { echo "the .json program list still names the window"; exit 1; }
[ -z "$(reg_export 'HKCU\Software\Classes\EgeRobot.Task')" ] || { echo "the task file type is still there"; exit 1; }
[ -z "$(reg_export 'HKCU\Software\ege-robot')" ] || { echo "the window's settings are still there"; exit 1; }
echo "installer: installs, opens a task file, uninstalls without a trace"
exit 0
