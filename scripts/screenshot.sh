#!/usr/bin/env bash
# Takes docs/window.png from the real program under Xvfb: korvex715car against a simulated
# programmer, after choosing a chip, loading a sample file and an automatic run (F5).
# Needs a build (./run or ./test makes one) and xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" != --inside ]; then
  missing=()
  command -v xdotool >/dev/null || missing+=(xdotool)
  command -v import >/dev/null || missing+=(imagemagick)
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  [ -x build/src/gui/korvex715car ] || { echo "screenshot: build first (./run or ./test)" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside
fi

tmp=$(mktemp -d)
build/sim/korvex715car-sim --link "$tmp/ttyVCP0" >/dev/null &
sim=$!
trap 'kill $app $sim 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -e "$tmp/ttyVCP0" ] && break; sleep 0.1; done
srec_cat -generate 0 0x4000 -repeat-string "Korvex715Car sample image. " -o "$tmp/firmware.hex" -intel

cd "$tmp"
KORVEX_PORTS="$tmp/ttyVCP0" "$root/build/src/gui/korvex715car" &
app=$!
window=$(xdotool search --sync --name '^Korvex715Car Programmer Wizard$' | head -1)
sleep 1
# Without a window manager nothing moves the keyboard focus: each step gives it to the window
# it types into. The dialogs are the program's visible windows besides the main one.
dialog() {
  for _ in $(seq 50); do
    for w in $(xdotool search --onlyvisible --class korvex715car); do
      [ "$w" != "$window" ] && { xdotool windowfocus --sync "$w"; return; }
    done
    sleep 0.1
  done
  echo "screenshot: no dialog came up" >&2; exit 1
}
# The chip button beside the chip name; in the dialog: the series list, series 5, its second chip.
xdotool mousemove --window "$window" 261 156 click 1
dialog
xdotool key shift+Tab Down Down Down Down Down Tab Down Return
sleep 0.5
# F3: the open dialog takes the file name typed.
xdotool windowfocus --sync "$window" key F3
dialog
xdotool type --delay 5 "$tmp/firmware.hex"
xdotool key Return
sleep 0.5
xdotool windowfocus --sync "$window" key F5
sleep 3
import -window "$window" "$root/docs/window.png"
kill -TERM $app
wait $app 2>/dev/null || true
echo "screenshot: docs/window.png"
