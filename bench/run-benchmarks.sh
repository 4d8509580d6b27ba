#!/bin/bash
# Builds and runs the benchmarks under Wine, on one fresh Xvfb per screen size
# (1024x768, 1920x1080 and 3840x2160, 24 bits), and prints every figure
# beside its floor with their ratio, as docs/performance.md records them.
# Needs what tools/setup-host.sh installs.
#   bash bench/run-benchmarks.sh
# BENCH_SIZES="1024x768" and BENCH_RUNS=N (start-ups per size) shorten a run;
# BENCH_ONLY="stroke" (or shape, undo, capture, ink, startup, idle; several with
# spaces) runs only those. Every program's figures are followed by the load
# average of the machine before and after it (/proc/loadavg).
# The eraser, the boards and the clipboard: BENCH_ONLY="eraser view clipboard".
# Touch (ten contacts' frame, a palm's erase step, merged points): BENCH_ONLY="touch".
# A lesson of 2,000 strokes brought back from its journal: BENCH_ONLY="lesson".
# A page turn on the white board, and the memory of many pages: BENCH_ONLY="page".
# The laser (a segment, the fade, and idle after a fade): BENCH_ONLY="laser".
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/build.sh" > /dev/null
bin="$top/build/win/bench"
sizes=${BENCH_SIZES:-1024x768 1920x1080 3840x2160}
runs=${BENCH_RUNS:-12}
only=${BENCH_ONLY:-stroke shape undo capture ink startup idle eraser view clipboard touch lesson page laser}
wanted() { case " $only " in *" $1 "*) return 0 ;; esac; return 1; }
work=$(mktemp -d /tmp/zintora-bench-XXXXXX)
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all LC_ALL=zh_CN.UTF-8 \
    WINEDLLOVERRIDES="mscoree,mshtml="
xvfb=
stop_display() {
    wineserver -k 2> /dev/null || true
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2> /dev/null || true
        wait "$xvfb" 2> /dev/null || true
    fi
    xvfb=
}
cleanup() {
    stop_display
    rm -f "$bin/config.ini"
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the given file.
start_display() {
    stop_display
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3> "$work/display" > /dev/null 2>&1 &
    xvfb=$!
    until [ -s "$work/display" ]; do sleep 0.1; done
    export DISPLAY=":$(head -1 "$work/display")"
    until xdpyinfo > /dev/null 2>&1; do sleep 0.1; done
    wineserver -p 60 2> /dev/null || true
}

# A folder of the prefix's C: drive as the capture folder of the bench exe.
use_folder() {
    mkdir -p "$WINEPREFIX/drive_c/$1"
    printf '[config]\r\npath=C:\\%s\r\n' "$1" > "$bin/config.ini"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }
run() {
    local before
    before=$(load)
    wine "$@" | tr -d '\r' | tee -a "$work/figures"
    echo "  ($(basename "$1"): load $before before, $(load) after)" | tee -a "$work/figures"
}

# The start-up floor is a floor only if the loader maps the same libraries.
dlls() { i686-w64-mingw32-objdump -p "$1" | sed -n 's/.*DLL Name: //p' | sort -f; }
if wanted startup; then
    for exe in startup_floor startup_steps; do
        if [ "$(dlls "$top/build/win/Zintora.exe")" != "$(dlls "$bin/$exe.exe")" ]; then
            echo "$exe.exe does not import the DLLs that Zintora.exe imports" >&2
            exit 1
        fi
    done
fi

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(wine --version), load $(load)"
start_display 1024x768
wineboot -i > /dev/null 2>&1
wineserver -w
program=$(winepath -w "$top/build/win/Zintora.exe")
floor=$(winepath -w "$bin/startup_floor.exe")
steps=$(winepath -w "$bin/startup_steps.exe")

# The pages' memory aim: 200 pages of 50 strokes at 1920x1080, 50 at 3840x2160.
page_memory() {
    case $1 in
        1920x1080) echo 200 50 ;;
        3840x2160) echo 50 50 ;;
    esac
}

for size in $sizes; do
    start_display "$size"
    echo "== $size"
    if wanted stroke; then run "$bin/stroke_bench.exe" 400; fi
    if wanted shape; then run "$bin/shape_bench.exe" 200; fi
    if wanted undo; then run "$bin/undo_bench.exe" 100 200 300; fi
    use_folder "shots-$size"
    if wanted capture; then run "$bin/capture_bench.exe" 25; fi
    use_folder "ink-$size"
    if wanted ink; then run "$bin/ink_bench.exe" 200 6; fi
    if wanted startup; then run "$bin/startup_bench.exe" "$program" "$floor" "$steps" "$runs"; fi
    if wanted eraser; then run "$bin/eraser_bench.exe" 400; fi
    if wanted view; then run "$bin/view_bench.exe" 60; fi
    if wanted clipboard; then run "$bin/clipboard_bench.exe" 25; fi
    if wanted touch; then run "$bin/touch_bench.exe" 200; fi
    if wanted lesson; then run "$bin/lesson_bench.exe" 2000 5; fi
    if wanted page; then run "$bin/page_bench.exe" 60 $(page_memory "$size"); fi
    if wanted laser; then run "$bin/laser_bench.exe" 400; fi
done

if [ -z "${BENCH_SIZES:-}" ] && wanted capture; then
    start_display 1024x768
    echo "== capture against the number of files in the folder (1024x768)"
    for count in 0 1000 10000 100000; do
        folder="files-$count"
        use_folder "$folder"
        python3 - "$WINEPREFIX/drive_c/$folder" "$count" << 'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    open(os.path.join(folder, "%d report.txt" % i), "w").close()
PY
        printf 'files=%-6s ' "$count"
        wine "$bin/capture_bench.exe" 3 | tr -d '\r'
    done
fi

# CPU time while nothing happens: the program shown, its toolbar slid out,
# the pointer resting on the overlay, for IDLE_SECONDS (60) by the clock;
# utime + stime from /proc of the program's process and of this prefix's
# wineserver, before and after.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# With "laser", a laser stroke is drawn and left to fade first: once it has
# gone, no timer of its may be left.
idle_run() {
    start_display 1024x768
    seconds=${IDLE_SECONDS:-60}
    wine "$top/build/win/Zintora.exe" > /dev/null 2>&1 &
    app=$!
    for _ in $(seq 200); do
        bar=$(xdotool search --name "Zintora v1.0" 2> /dev/null | head -1) || true
        [ -n "$bar" ] && break
        sleep 0.1
    done
    # This prefix's wineserver: the one started with its WINEPREFIX.
    server=
    for proc in /proc/[0-9]*; do
        if case "$(cat "$proc/comm" 2> /dev/null)" in wineserver*) true ;; *) false ;; esac &&
            tr '\0' '\n' < "$proc/environ" 2> /dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            server=${proc#/proc/}
        fi
    done
    # The pointer over the toolbar's caption and away again: it slides out.
    eval "$(xdotool getwindowgeometry --shell "$bar")"
    xdotool mousemove $((X + 20)) $((Y + 8)) && sleep 0.3 && xdotool mousemove $((X + 21)) $((Y + 8))
    sleep 0.3 && xdotool mousemove 300 300
    rest=$X,$Y
    for _ in $(seq 50); do
        eval "$(xdotool getwindowgeometry --shell "$bar")"
        [ "$X,$Y" != "$rest" ] && break
        sleep 0.1
    done
    if [ "$1" = laser ]; then
        xdotool mousemove 300 300 click 1 sleep 0.3 key l sleep 0.3 \
            mousedown 1 mousemove 320 320 sleep 0.05 mousemove 400 360 sleep 0.05 mouseup 1
        sleep 3
    fi
    sleep 2
    hz=$(getconf CLK_TCK)
    app0=$(ticks "$app") server0=$(ticks "$server")
    sleep "$seconds"
    app1=$(ticks "$app") server1=$(ticks "$server")
    echo "idle $seconds s${1:+ after the laser faded}, toolbar at $X,$Y (at rest $rest): program $((app1 - app0)) ticks, wineserver $((server1 - server0)) ticks, of $hz a second; load $(load)" |
        tee -a "$work/figures"
    kill "$app" 2> /dev/null || true
    wait "$app" 2> /dev/null || true
}
if wanted idle; then idle_run ""; fi
if wanted laser; then idle_run laser; fi

echo "== summary (median ms; ratio = program / floor; load $(load))"
cat "$work/figures"
