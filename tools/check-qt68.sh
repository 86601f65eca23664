#!/usr/bin/env bash
# Builds a clean copy of one commit of this repository inside a Debian 13
# chroot, where Qt is 6.8, and runs the whole test suite there. Prints
# every compiler warning; exits non-zero when the build fails, when there
# is a warning, or when a test fails.
#
#   tools/check-qt68.sh [REVISION]      (default HEAD; run as root)
#
# LEXIVAULT_CHROOT names the chroot (default /work/chroot-trixie). It is
# made once with
#   debootstrap --variant=minbase trixie DIR MIRROR
# with MIRROR the Debian mirror named in this machine's apt sources,
# and, inside it, apt-get install g++ cmake make qt6-base-dev
#   qt6-image-formats-plugins liblzma-dev libicu-dev trash-cli xz-utils
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${LEXIVAULT_CHROOT:-/work/chroot-trixie}
rev=${1:-HEAD}
jobs=${LEXIVAULT_JOBS:-6}

if [ ! -x "$root/usr/bin/cmake" ]; then
    echo "no prepared chroot at $root (see the top of $0)" >&2
    exit 2
fi

# /proc and /dev for the compiler and the tests; unmounted again only if
# this run mounted them.
mounted=()
cleanup() {
    local m
    for m in "${mounted[@]}"; do umount "$m" || true; done
}
trap cleanup EXIT
if ! mountpoint -q "$root/proc"; then
    mount -t proc proc "$root/proc"
    mounted+=("$root/proc")
fi
if ! mountpoint -q "$root/dev"; then
    mount --bind /dev "$root/dev"
    mounted+=("$root/dev")
fi

src=/lexivault
rm -rf "${root:?}$src"
mkdir -p "$root$src"
git -C "$top" archive "$rev" | tar -x -C "$root$src"
echo "building $(git -C "$top" rev-parse --short "$rev") in $root$src"

chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    /bin/bash -c "
set -euo pipefail
cd $src
# The packages the project lists, as a fresh machine would install them.
missing=()
while read -r pkg; do
    case \$pkg in ''|'#'*) continue ;; esac
    dpkg-query -W -f='\${Status}' \"\$pkg\" 2>/dev/null | grep -q 'install ok installed' || missing+=(\"\$pkg\")
done < scripts/packages.txt
if ((\${#missing[@]})); then
    apt-get update -q > /dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q \"\${missing[@]}\" > apt.log 2>&1 || { cat apt.log; exit 1; }
fi
qmake6 -query QT_VERSION | sed 's/^/Qt /'
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > configure.log 2>&1 || { cat configure.log; exit 1; }
cmake --build build -j$jobs > build.log 2>&1 || { grep -E 'error|warning' build.log; exit 1; }
warnings=\$(grep -c 'warning:' build.log || true)
grep -A3 'warning:' build.log || true
echo \"compiler warnings: \$warnings\"
cd build
QT_QPA_PLATFORM=offscreen ctest -j$jobs --output-on-failure
test \"\$warnings\" -eq 0
"
