#!/bin/sh
# Checks that the build is reproducible: packages this tree, then clones its
# commit into another folder, builds only Zintora.exe and the release zip
# there with the same toolchain, and compares both byte for byte. Ends with
# the line "N passed, N failed".
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
passed=0
failed=0

pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1"; }
finish() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit; }

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "note: uncommitted changes are not in the clone; a difference may come from them"
fi
if ! sh tools/package.sh > /dev/null; then
    fail "package this tree"
    finish
fi

work=$(mktemp -d /tmp/zintora-repro-XXXXXX)
trap 'rm -rf "$work"' EXIT
second="$work/a/different/folder/zintora"
if git clone -q --no-checkout "$top" "$second" &&
    git -C "$second" checkout -q --detach "$(git rev-parse HEAD)" &&
    sh "$second/tools/package.sh" > "$work/build.log" 2>&1; then
    pass "build the clone in $second"
else
    tail -n 20 "$work/build.log" 2> /dev/null
    fail "build the clone in $second"
    finish
fi

zip=$(cd build/dist && ls Zintora-*-win32.zip)
for file in build/win/Zintora.exe "build/dist/$zip"; do
    if cmp "$file" "$second/$file"; then
        pass "$file is the same in both builds"
    else
        cmp -l "$file" "$second/$file" | head -n 8
        fail "$file differs between the builds"
    fi
done

# Equal bytes could still hide a path that both builds share; the clone's
# path is there only if a path made it into the exe.
if strings -a "$second/build/win/Zintora.exe" | grep -F "$work"; then
    fail "the exe holds its build folder"
else
    pass "no build folder in the exe"
fi
finish
