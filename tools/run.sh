#!/bin/sh
# Installs what is missing, builds Zintora.exe and runs it under Wine.
# With a display it runs there until you end it (Esc, or the toolbar's close
# box). Without one it starts a virtual display, waits until the overlay
# takes the mouse, draws a stroke with each tool in its own colour through
# the toolbar's buttons, leaves a screenshot in build/zintora-screenshot.png
# and ends the program.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup-host.sh"
sh "$top/tools/build.sh"

export LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-zintora}"
[ -d "$WINEPREFIX" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
exe="$top/build/win/Zintora.exe"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    cd "$(dirname "$exe")" && exec wine "$exe"
fi

# Xvfb and the drive are in the demo; it ends the program and waits for it.
exec python3 "$top/tools/demo.py" "$exe" "$top/build/zintora-screenshot.png"
