#!/bin/sh
# cmake --install into a scratch DESTDIR gives the Debian layout, and its desktop entry and
# AppStream metainfo pass their validators. Usage: install_tree_test.sh BUILD_DIR
set -eu
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

id=example.korvex.Korvex715Car
missing=0
for f in bin/korvex715car bin/korvex715car-cli bin/korvex715car-sim \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg \
  share/icons/hicolor/16x16/apps/$id.png share/icons/hicolor/24x24/apps/$id.png \
  share/icons/hicolor/32x32/apps/$id.png share/icons/hicolor/48x48/apps/$id.png \
  share/icons/hicolor/64x64/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
  share/icons/hicolor/256x256/apps/$id.png \
  lib/udev/rules.d/70-korvex715car.rules \
  share/doc/korvex715car/README.md share/doc/korvex715car/LICENSE \
  share/man/man1/korvex715car.1 share/man/man1/korvex715car-cli.1 share/man/man1/korvex715car-sim.1 \
  share/bash-completion/completions/korvex715car-cli share/zsh/vendor-completions/_korvex715car-cli; do
  if [ ! -f "$root/usr/$f" ]; then
    echo "not installed: /usr/$f" >&2
    missing=1
  fi
done
for program in korvex715car korvex715car-cli korvex715car-sim; do
  [ -x "$root/usr/bin/$program" ] || { echo "not executable: /usr/bin/$program" >&2; missing=1; }
done
[ "$missing" -eq 0 ]

desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
# The metainfo names what is really installed.
for program in korvex715car korvex715car-cli korvex715car-sim; do
  grep -q "<binary>$program</binary>" "$root/usr/share/metainfo/$id.metainfo.xml"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/usr/share/metainfo/$id.metainfo.xml"
echo "install tree: ok"
