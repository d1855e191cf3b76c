#!/usr/bin/env bash
# Builds the .deb from the build folder $1 (already built), validates the desktop entry, the
# metainfo and the package itself, unpacks it into a scratch root and plays 60 frames of the
# unpacked binary headless. The binary must take its assets from the unpacked share folder.
set -euo pipefail
build=$(cd "$1" && pwd)
work="$build/package_test"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work/root" "$work/data"' EXIT

step() { printf '\n== %s\n' "$*"; }

step "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/parkhand_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "expected one .deb in $work"; exit 1; }
deb=${debs[0]}
echo "$deb"

step "control"
dpkg-deb --field "$deb" Package Version Architecture Section Depends
depends=$(dpkg-deb --field "$deb" Depends)
# Libraries come from dpkg-shlibdeps (with versions), the font and the GL driver from us.
for want in 'libsdl2-2.0-0 (>=' 'libopenal1 (>=' 'libsqlite3-0 (>=' 'libbullet' 'libc6 (>=' \
            'fonts-dejavu-core' 'libgl1-mesa-dri'; do
  [[ $depends == *"$want"* ]] || { echo "Depends lacks '$want'"; exit 1; }
done

step "dpkg -x"
root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/games/parkhand usr/share/parkhand/assets/BasaltSettings.json \
         usr/share/applications/parkhand.desktop usr/share/man/man6/parkhand.6.gz \
         usr/share/icons/hicolor/scalable/apps/parkhand.svg \
         usr/share/doc/parkhand/copyright usr/share/doc/parkhand/changelog.gz; do
  [[ -f $root/$f ]] || { echo "missing in the package: /$f"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256 512; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/parkhand.png
  file "$png" | grep -q "PNG image data, $size x $size" || { echo "bad icon: $(file "$png")"; exit 1; }
done
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[[ -f ${metainfo[0]} ]] || { echo "no metainfo in the package"; exit 1; }

step "desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/parkhand.desktop"
echo "no complaints"

step "appstreamcli validate --no-net"
appstreamcli validate --no-net --explain "${metainfo[0]}"

step "lintian (errors fail)"
rc=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || rc=$?
cat "$work/lintian.log"
[[ $rc -eq 0 ]] || { echo "lintian found errors (exit $rc)"; exit 1; }

step "man"
MANWIDTH=80 man -l "$root/usr/share/man/man6/parkhand.6.gz" 2>&1 >/dev/null | tee "$work/man.err"
[[ ! -s $work/man.err ]] || { echo "man reports problems"; exit 1; }

step "the unpacked game, headless"
data="$work/data"
"$root/usr/games/parkhand" --headless --frames 60 --no-network --data-dir "$data" 2>"$work/run.err" |
  tee "$work/run.out"
grep -q 'frames=60 ' "$work/run.out" || { cat "$work/run.err"; echo "no summary of 60 frames"; exit 1; }
grep -qF "assets in $root/usr/share/parkhand/assets" "$work/run.err" ||
  { cat "$work/run.err"; echo "the unpacked game did not take the unpacked assets"; exit 1; }
[[ -f $data/prefs.sqlite3 ]] || { echo "no save written to $data"; exit 1; }
echo "ran from $root with its own assets"
