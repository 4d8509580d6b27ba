#!/bin/bash
# Installs what is missing, builds everything and runs every test: the rules
# natively (plain and under AddressSanitizer and UBSan), the release package
# and a second build that must match it byte for byte, the resource
# read-back, the Win32 tests under Wine and the end-to-end tests of the
# shipped exe under Wine 8 on Xvfb, and those marked wine10 under Wine 10
# too. Ends with one line: "N passed, N failed".
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
logs="$top/build/test-logs"
passed=0
failed=0

sh tools/setup-host.sh || { echo "0 passed, 1 failed"; exit 1; }
mkdir -p "$logs"
# The Wine 10 root is fetched and unpacked while the builds run: on a clean
# machine that is minutes, mostly the network's and the disk's.
sh tools/setup-wine10.sh > "$logs/setup-wine10.log" 2>&1 &
wine10_root=$!

# Adds a stage's counts from its log; a stage that printed none failed whole.
tally() {
    local name=$1 log=$2 p f line
    line=$(tr -d '\r' < "$log" | grep -E '^[0-9]+ passed, [0-9]+ failed' | tail -n 1)
    if [ -n "$line" ]; then
        p=${line%% passed*}; f=${line#*passed, }; f=${f%% failed*}
    elif line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1) &&
        [ -n "$line" ]; then
        f=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
        p=$(( $(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/') - f ))
    elif line=$(grep -E '^=+ .*[0-9]+ (passed|failed|errors?)\b.* in [0-9.]+s' "$log" | tail -n 1) &&
        [ -n "$line" ]; then
        # pytest's summary, e.g. "=== 1 failed, 56 passed, 2 errors in 300.20s ==="
        p=0; f=0
        for n in $(echo "$line" | grep -oE '[0-9]+ passed' | cut -d' ' -f1); do p=$((p + n)); done
        for n in $(echo "$line" | grep -oE '[0-9]+ (failed|errors?)' | cut -d' ' -f1); do f=$((f + n)); done
    else
        p=0; f=1
    fi
    passed=$((passed + p)); failed=$((failed + f))
    echo "== $name: $p passed, $f failed (log: $log)"
    [ "$f" -eq 0 ] || tail -n 40 "$log"
}

# Runs a gtest executable and turns its summary into the plain line.
gtest_line() {
    local out p f
    out=$("$@" 2>&1 | tr -d '\r')
    echo "$out"
    p=$(echo "$out" | grep -c '^\[       OK \]')
    f=$(echo "$out" | grep -c '^\[  FAILED  \] [A-Za-z]')
    f=$((f / 2))
    echo "$out" | grep -q '^\[  PASSED  \]\|^\[  FAILED  \]' || f=$((f + 1))
    echo "$p passed, $f failed"
}

native() {
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" &&
        cmake --build "$dir" -j "$(nproc)" &&
        ctest --test-dir "$dir" --output-on-failure
}

# Each folder includes only from those below it.
/usr/bin/python3 -m pytest -v -p no:cacheprovider tests/layout > "$logs/layout.log" 2>&1
tally "floors" "$logs/layout.log"

native build/native > "$logs/native.log" 2>&1
tally "unit tests" "$logs/native.log"

native build/sanitize \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    > "$logs/sanitize.log" 2>&1
tally "unit tests under ASan+UBSan" "$logs/sanitize.log"

# A few seconds of each fuzzer; a crash stops it with a non-zero exit.
fuzz() {
    local p=0 f=0 target
    cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DZINTORA_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build/fuzz -j "$(nproc)" || {
        echo "0 passed, 1 failed"; return; }
    mkdir -p build/fuzz/artifacts
    for target in build/fuzz/tests/fuzz/*_fuzz; do
        "$target" -max_total_time="${ZINTORA_FUZZ_SECONDS:-5}" \
            -artifact_prefix=build/fuzz/artifacts/ > build/fuzz/last.log 2>&1
        local rc=$?
        tail -n 3 build/fuzz/last.log
        if [ "$rc" -eq 0 ]; then
            p=$((p + 1)); echo "PASS $(basename "$target")"
        else
            f=$((f + 1)); echo "FAIL $(basename "$target")"
        fi
    done
    echo "$p passed, $f failed"
}
fuzz > "$logs/fuzz.log" 2>&1
tally "fuzzers" "$logs/fuzz.log"

if ! sh tools/build.sh > "$logs/build-win.log" 2>&1; then
    tail -n 40 "$logs/build-win.log"
    echo "$passed passed, $((failed + 1)) failed"
    exit 1
fi

# What ships is what is tested: the resource read-back and the end-to-end
# tests run the exe taken out of the release zip, not the build tree's copy.
if ! sh tools/package.sh > "$logs/package.log" 2>&1; then
    tail -n 40 "$logs/package.log"
    echo "$passed passed, $((failed + 1)) failed"
    exit 1
fi
rm -rf build/shipped
unzip -q "build/dist/Zintora-$(cat VERSION)-win32.zip" -d build/shipped
exe="$top/build/shipped/Zintora/Zintora.exe"

/usr/bin/python3 -m pytest -v -p no:cacheprovider tests/package --dist build/dist \
    > "$logs/package-check.log" 2>&1
tally "release package" "$logs/package-check.log"

sh tools/check-reproducible.sh > "$logs/reproducible.log" 2>&1
tally "reproducible build" "$logs/reproducible.log"

/usr/bin/python3 -m pytest -v -p no:cacheprovider tests/resources --exe "$exe" \
    > "$logs/resources.log" 2>&1
tally "resources" "$logs/resources.log"

# The Win32 tests need a display and a prefix of their own. Without a sound
# card Wine's ALSA driver spends about two seconds failing at every click
# sound of a toolbar command; the tests send many, and hear none. The
# end-to-end tests' least window manager spares Wine its 2 s wait on every
# hide of a window with a caption: 2 minutes of the stage's 2.5.
work=$(mktemp -d /tmp/zintora-win32-XXXXXX)
display=":$((70 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do DISPLAY=$display xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display /usr/bin/python3 tests/e2e/statewm.py > "$work/wm.out" 2> "$logs/win32-wm.log" &
wm=$!
for _ in $(seq 1 100); do grep -q ready "$work/wm.out" 2> /dev/null && break; sleep 0.1; done
(
    export DISPLAY=$display WINEPREFIX="$work/prefix" WINEDEBUG=-all LC_ALL=zh_CN.UTF-8 \
        WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv=d"
    wineboot -i > /dev/null 2>&1
    wineserver -w
    gtest_line timeout 300 wine build/win/tests/win32/win32_tests.exe
    wineserver -k
) > "$logs/win32.log" 2>&1
kill "$wm" "$xvfb" 2> /dev/null
rm -rf "$work"
tally "Win32 tests under Wine" "$logs/win32.log"

# The tests marked wine10 again, under Wine 10 in a Debian 13 root: Wine 10
# scales a program that does not declare DPI awareness as Windows does,
# which Wine 8 cannot show. The root outlives the run (/var/lib/zintora).
# Both runs mostly wait on Wine and the X server (about an eighth of the
# two cores between them), so they run side by side, each on displays,
# prefixes and an artefacts folder of its own.
wine10() {
    local rc
    [ "$1" -eq 0 ] || {
        tail -n 40 "$logs/setup-wine10.log"
        echo "0 passed, 1 failed (setup-wine10.sh, log: $logs/setup-wine10.log)"
        return
    }
    # A last-failed cache of its own, apart from the Wine 8 run's.
    timeout 600 sh tools/wine10.sh /usr/bin/python3 -m pytest tests/e2e -v -m wine10 \
        -o cache_dir=../../build/e2e-pytest-cache-wine10 \
        --results "/tmp/zintora-e2e/wine10-$(date +%Y%m%d-%H%M%S)" \
        --exe "$exe" --probe "$top/build/win/tests/e2e/probe.exe"
    rc=$?
    # 5: no test selected, so nothing ran under Wine 10.
    [ "$rc" -ne 5 ] || echo "0 passed, 1 failed (no test marked wine10)"
}
wait "$wine10_root"
wine10 $? > "$logs/e2e-wine10.log" 2>&1 &
wine10_run=$!

timeout 1500 /usr/bin/python3 -m pytest tests/e2e -v --durations=20 --exe "$exe" \
    --probe "$top/build/win/tests/e2e/probe.exe" > "$logs/e2e.log" 2>&1
tally "end-to-end under Wine" "$logs/e2e.log"

wait "$wine10_run"
tally "end-to-end under Wine 10" "$logs/e2e-wine10.log"

# The run command without a display, as a new user runs it: the screenshot
# of its demo must show a stroke of each tool in its colour.
python3 tests/demo/check_demo.py > "$logs/demo.log" 2>&1
tally "run command's demo" "$logs/demo.log"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
