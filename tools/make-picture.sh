#!/bin/sh
# Remakes docs/zintora.png, the README's picture, from the real program under
# Wine: the demo's strokes with the pen, the pencil and the brush, the toolbar,
# and the settings dialog open, moved aside as a user drags it so that it does
# not hide the toolbar. Uses a throwaway Wine prefix unless WINEPREFIX is set.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup-host.sh"
sh "$top/tools/build.sh"

work=$(mktemp -d /tmp/zintora-picture-XXXXXX)
export LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${WINEPREFIX:-}" ]; then
    export WINEPREFIX="$work/prefix"
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
[ -d "$WINEPREFIX" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }

# Settings as a user might keep them, so the dialog shows a folder and a
# tick. config.ini is read in the program's code page, GBK.
printf '[config]\r\npath=D:\\截图\r\nautosave=1\r\nquitsave=0\r\n' |
    iconv -f UTF-8 -t GBK > "$work/config.ini"
python3 "$top/tools/demo.py" --config "$work/config.ini" --settings 340,330 \
    "$top/build/win/Zintora.exe" "$work/screen.png"

# The lower right of the screen holds all of it. Few colours besides the
# dialog's grey text, so a palette keeps the committed file small.
mkdir -p "$top/docs"
convert "$work/screen.png" -crop 704x480+320+288 +repage -strip \
    -define png:compression-level=9 PNG8:"$top/docs/zintora.png"
echo "picture: $top/docs/zintora.png ($(wc -c < "$top/docs/zintora.png") bytes)"
