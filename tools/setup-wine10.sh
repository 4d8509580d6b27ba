#!/bin/sh
# Makes the Debian 13 root in which tools/wine10.sh runs commands under
# Wine 10: Debian 12 has only Wine 8, which treats every program as DPI-aware,
# while Wine 10 scales programs that do not declare DPI awareness as Windows
# does. Run as root; safe to run again: a root made by the same recipe is
# kept, one made by an older recipe or left half-made is brought up to date.
#
#   sh tools/setup-wine10.sh        # the root: $ZINTORA_WINE10_ROOT or /var/lib/zintora/trixie
#   sh tools/setup-wine10.sh --mirror   # only print the archive it would fetch from
#
# Debian's archive is fetched from wherever this machine's own apt fetches
# it, so a machine behind a local mirror or proxy needs nothing more.
set -eu

ROOT=${ZINTORA_WINE10_ROOT:-/var/lib/zintora/trixie}
# Raise RECIPE whenever PACKAGES, LOCALES or the steps below change: a root
# whose marker holds another number is brought up to date.
RECIPE=5
# Everything tests/e2e runs: Xvfb, xdpyinfo, xsetroot, xdotool, import and
# convert, wine, wineboot, wineserver, chattr, and Python with ctypes on
# libX11 (statewm.py). The i386 X libraries are those Debian's libwine
# recommends and every "apt install wine" brings; without them Wine 10 has
# no display-mode changes, no Xinerama monitors, no XInput2 and no colour
# cursors. Xorg with the dummy video driver and the inputtest input driver
# (in xserver-xorg-core) gives Wine a real touch device with no hardware.
PACKAGES="wine wine32:i386 xvfb xdotool x11-utils x11-xserver-utils imagemagick locales
fonts-wqy-microhei procps e2fsprogs python3 python3-pytest libx11-6
libxrandr2:i386 libxinerama1:i386 libxi6:i386 libxcursor1:i386 libxcomposite1:i386
libxxf86vm1:i386 libxfixes3:i386 libxrender1:i386 xserver-xorg-core xserver-xorg-video-dummy"
# hi_IN: Wine gives it the UTF-8 ANSI code page (Windows has none for Hindi).
LOCALES="zh_CN.UTF-8 en_US.UTF-8 ja_JP.UTF-8 zh_TW.UTF-8 hi_IN.UTF-8"
MARKER=.zintora-ready

# The archive this machine's apt uses for its Debian release (not the
# security archive, which has no trixie of its own to bootstrap from): the
# URIs of a deb822 stanza in /etc/apt/sources.list.d/*.sources whose Suites
# name the release, else the first such "deb" line of /etc/apt/sources.list.
# A stanza without the release but not for security is taken when none
# names it (a release given as "stable", say).
debian_mirror() {
    # shellcheck disable=SC1091
    codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME-}")
    mirror=$(for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v release="$codename" '
            function stanza_end() {
                if (uri != "" && deb && enabled && !security) {
                    if (named && !found) found = uri
                    if (!other) other = uri
                }
                uri = ""; deb = 0; enabled = 1; security = 0; named = 0
            }
            BEGIN { enabled = 1 }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { stanza_end(); next }
            tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
            tolower($1) == "uris:" { uri = $2 }
            tolower($1) == "enabled:" { enabled = (tolower($2) != "no") }
            tolower($1) == "suites:" {
                for (i = 2; i <= NF; i++) {
                    if ($i ~ /-security$/) security = 1
                    if ($i == release) named = 1
                }
            }
            END { stanza_end(); print (found != "" ? found : other) }
        ' "$f"
    done | awk 'NF { print; exit }')
    if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
        # deb [options] URI suite components...
        mirror=$(awk '$1 == "deb" {
                i = 2
                if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
                if ($(i + 1) !~ /-security$/) { print $i; exit }
            }' /etc/apt/sources.list)
    fi
    if [ -z "$mirror" ]; then
        echo "setup-wine10.sh: no Debian archive in /etc/apt/sources.list.d/*.sources or /etc/apt/sources.list; set one up for apt first" >&2
        return 1
    fi
    echo "$mirror"
}

if [ "${1-}" = --mirror ]; then
    debian_mirror
    exit
fi

# Inside a private mount namespace (see below): the binds vanish with it,
# whatever way the script ends, and the host never sees them.
if [ "${1-}" = --provision ]; then
    root=$2
    # shellcheck disable=SC2317
    unbind() { umount -R -l "$root/dev" "$root/proc" 2>/dev/null || true; }
    trap unbind EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # No service may start inside the root while packages are installed.
    printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }
    in_root dpkg --add-architecture i386
    # An install cut short on an earlier run is finished first.
    in_root dpkg --configure -a
    in_root apt-get update -qq
    # shellcheck disable=SC2086
    in_root apt-get install -y -qq --no-install-recommends $PACKAGES
    in_root apt-get clean
    for l in $LOCALES; do
        if ! grep -q "^$l UTF-8" "$root/etc/locale.gen"; then
            echo "$l UTF-8" >> "$root/etc/locale.gen"
        fi
    done
    in_root locale-gen
    # What the harness needs must be there, not only its packages.
    for c in Xvfb Xorg xdpyinfo xsetroot xdotool import convert wine wineboot wineserver chattr python3; do
        in_root sh -c "command -v $c > /dev/null" || { echo "setup-wine10.sh: $c missing" >&2; exit 1; }
    done
    for m in input/inputtest_drv.so drivers/dummy_drv.so; do
        [ -e "$root/usr/lib/xorg/modules/$m" ] || { echo "setup-wine10.sh: $m missing" >&2; exit 1; }
    done
    in_root python3 -c 'import ctypes, ctypes.util, pytest; ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")'
    for l in $LOCALES; do
        want=$(echo "$l" | sed 's/UTF-8/utf8/')
        in_root locale -a | grep -qx "$want" || { echo "setup-wine10.sh: locale $l missing" >&2; exit 1; }
    done
    version=$(in_root wine --version)
    case $version in
        wine-10.*) echo "setup-wine10.sh: $version" ;;
        *) echo "setup-wine10.sh: no Wine 10 ($version)" >&2; exit 1 ;;
    esac
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup-wine10.sh: run it as root (sudo)" >&2
    exit 1
fi

ready() { [ "$(cat "$ROOT/$MARKER" 2>/dev/null)" = "$RECIPE" ]; }
if ready; then
    echo "setup-wine10.sh: $ROOT is ready (recipe $RECIPE)"
    exit 0
fi

if ! command -v debootstrap > /dev/null; then
    # Another apt on the host may hold its lock for a while.
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=300 update -qq
    apt-get -o DPkg::Lock::Timeout=300 install -y -qq debootstrap
fi

# One maker at a time; tools/wine10.sh holds the same lock shared while it
# runs, so a root is never changed under a running test.
mkdir -p "$(dirname "$ROOT")"
exec 9> "$ROOT.lock"
flock 9
if ready; then
    echo "setup-wine10.sh: $ROOT is ready (recipe $RECIPE)"
    exit 0
fi

# Binds are made only in private mount namespaces, so none can be under a
# folder this script removes; still, never remove one that has a mount.
remove() {
    if grep -q " $1[/ ]" /proc/self/mountinfo; then
        echo "setup-wine10.sh: $1 has mounts, not removing it" >&2
        exit 1
    fi
    rm -rf "$1"
}

start=$(date +%s)
if [ ! -d "$ROOT" ]; then
    # debootstrap works in a folder of its own that becomes the root only
    # once it has finished, so one that fails half-way leaves no root.
    remove "$ROOT.part"
    mirror=$(debian_mirror)
    unshare --mount --propagation private \
        debootstrap --variant=minbase trixie "$ROOT.part" "$mirror"
    mv "$ROOT.part" "$ROOT"
fi
rm -f "$ROOT/$MARKER"
unshare --mount --propagation private sh "$0" --provision "$ROOT"
echo "$RECIPE" > "$ROOT/$MARKER.part"
mv "$ROOT/$MARKER.part" "$ROOT/$MARKER"
echo "setup-wine10.sh: $ROOT ready in $(( $(date +%s) - start )) s"
