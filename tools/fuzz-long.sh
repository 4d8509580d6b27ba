#!/bin/sh
# A long run of one libFuzzer target, built for speed: no AddressSanitizer or
# UBSan and no comparison tracing, so the target's own check (the history
# against its model, say) is the oracle. The test command's short runs keep
# both sanitizers.
#
#   sh tools/fuzz-long.sh history_fuzz 100000000 [MAX_LEN]
#
# runs the target in two jobs on two workers, each job half the runs, over a
# corpus kept in build/fuzz-long/TARGET-corpus. libFuzzer writes each job's
# log to build/fuzz-long/fuzz-N.log; a failing input lands in
# build/fuzz-long/artifacts/. Exits non-zero when a job found one.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?target, e.g. history_fuzz}
runs=${2:-100000000}
max_len=${3:-32}
out=$top/build/fuzz-long
mkdir -p "$out/artifacts" "$out/$target-corpus"
cmake -S "$top" -B "$out/build" -DCMAKE_CXX_COMPILER=clang++ -DZINTORA_FUZZ=ON \
    -DZINTORA_FUZZ_SANITIZERS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$out/configure.log"
cmake --build "$out/build" -j 2 --target "$target" > "$out/build.log"
cd "$out"
start=$(date +%s)
# -entropic=0: its bookkeeping of rare features took a third of each run.
rc=0
"$out/build/tests/fuzz/$target" -jobs=2 -workers=2 -runs=$((runs / 2)) -max_len="$max_len" \
    -entropic=0 -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$out/$target-corpus" ||
    rc=$?
end=$(date +%s)
echo "$target: $runs runs in $((end - start)) s"
exit $rc
