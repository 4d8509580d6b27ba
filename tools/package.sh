#!/bin/sh
# Makes the release: builds Zintora.exe if needed, then writes
# build/dist/Zintora-<VERSION>-win32.zip (the folder Zintora/ with the
# stripped exe, LICENSE.txt and README.txt) and build/dist/SHA256SUMS.
# Check it with: cd build/dist && sha256sum -c SHA256SUMS
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
sh tools/build.sh Zintora
python3 tools/package.py build/win/Zintora.exe build/dist
