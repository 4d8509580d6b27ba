#!/bin/sh
# Runs one command, as root, inside the Debian 13 root that
# tools/setup-wine10.sh makes, so that it runs under Wine 10:
#
#   sh tools/wine10.sh /usr/bin/python3 -m pytest tests/e2e -m wine10 \
#       --exe build/win/Zintora.exe --probe build/win/tests/e2e/probe.exe
#
# The command sees this repository at its own path and the host's /tmp, and
# starts in the current folder, which must lie in one of the two. Sharing
# /tmp puts the test artefacts where the host's runs put theirs, and makes
# the X servers of both sides one set: the harness takes a display number
# whose lock file and socket in /tmp do not exist yet. The exit code is the
# command's.
#
# Every bind is made in a mount namespace of this run's own: the host and
# other runs never see them, and they go when the run ends, however it ends.
set -eu

ROOT=${ZINTORA_WINE10_ROOT:-/var/lib/zintora/trixie}

if [ "${1-}" = --inside ]; then
    top=$2 cwd=$3
    shift 3
    child=
    # Whatever the command left running in the root in this namespace (not
    # another run's) would keep the binds alive: it ends with the run.
    own=$(readlink /proc/self/ns/mnt)
    # shellcheck disable=SC2317
    leftovers() {
        for d in /proc/[0-9]*; do
            [ "$(readlink "$d/ns/mnt" 2> /dev/null)" = "$own" ] &&
                [ "$(readlink "$d/root" 2> /dev/null)" = "$ROOT" ] && echo "${d#/proc/}"
        done
        true
    }
    # shellcheck disable=SC2317
    finish() {
        pids=$(leftovers)
        if [ -n "$pids" ]; then
            # shellcheck disable=SC2086
            kill -TERM $pids 2> /dev/null || true
            for _ in 1 2 3 4 5 6 7 8 9 10; do
                pids=$(leftovers)
                [ -n "$pids" ] || break
                sleep 0.2
            done
            # shellcheck disable=SC2086
            [ -z "$pids" ] || kill -KILL $pids 2> /dev/null || true
        fi
        for m in "$ROOT$top" "$ROOT/tmp" "$ROOT/sys" "$ROOT/dev" "$ROOT/proc"; do
            umount -R -l "$m" 2> /dev/null || true
        done
    }
    trap finish EXIT
    # A signal goes on to the command, which decides how to end; before
    # the command has started, it ends the run.
    # shellcheck disable=SC2317
    on_signal() {
        if [ -n "$child" ]; then
            kill "-$1" "$child" 2> /dev/null || true
        else
            exit "$2"
        fi
    }
    trap 'on_signal TERM 143' TERM
    trap 'on_signal INT 130' INT
    trap 'on_signal HUP 129' HUP
    mount -t proc proc "$ROOT/proc"
    mount --rbind /dev "$ROOT/dev"
    mount --rbind /sys "$ROOT/sys"
    mount --rbind /tmp "$ROOT/tmp"
    mkdir -p "$ROOT$top"
    mount --bind "$top" "$ROOT$top"
    # Standard input goes to the command even though it runs in the
    # background, which is how this shell can pass on signals meanwhile.
    # Started with none at all (a closed descriptor), it reads nothing.
    if [ -e /proc/self/fd/0 ]; then exec 3<&0; else exec 3< /dev/null; fi
    # shellcheck disable=SC2016
    chroot "$ROOT" /usr/bin/env -u LD_PRELOAD -u LD_LIBRARY_PATH -u PYTHONHOME -u PYTHONPATH \
        -u VIRTUAL_ENV HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/sh -c 'cd "$1" || exit 125; shift; exec "$@"' wine10.sh "$cwd" "$@" <&3 3<&- 9<&- &
    child=$!
    exec 3<&-
    rc=0
    # A signal cuts the wait short; the loop waits again until the command
    # has ended (a zombie still answers kill -0 until it is waited for).
    while :; do
        rc=0
        wait "$child" || rc=$?
        kill -0 "$child" 2> /dev/null || break
    done
    exit "$rc"
fi

if [ $# -eq 0 ]; then
    echo "usage: sh tools/wine10.sh COMMAND [ARGUMENTS...]" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "wine10.sh: run it as root (sudo)" >&2
    exit 1
fi
here=$(cd "$(dirname "$0")" && pwd)
recipe=$(sed -n 's/^RECIPE=//p' "$here/setup-wine10.sh")
not_ready() {
    echo "wine10.sh: $ROOT is not ready; run sh tools/setup-wine10.sh first" >&2
    exit 1
}
[ -e "$ROOT.lock" ] || not_ready
# Shared with other runs; setup-wine10.sh takes it alone to change the root.
exec 9< "$ROOT.lock"
flock -s 9
[ "$(cat "$ROOT/.zintora-ready" 2> /dev/null)" = "$recipe" ] || not_ready
top=$(dirname "$here")
case "$(pwd)/" in
    "$top"/* | /tmp/*) ;;
    *) echo "wine10.sh: start it in $top or in /tmp, the folders the root shares" >&2; exit 1 ;;
esac
exec unshare --mount --propagation private sh "$here/wine10.sh" --inside "$top" "$(pwd)" "$@"
