#!/bin/sh
# A picture of every registered window of the program, drawn offscreen on a
# small fixture database: one PNG per window in the folder given (default:
# build/screenshots). Usage: scripts/screenshots.sh [FOLDER] [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$here/build/screenshots"}
build=${2:-"$here/build"}
tool="$build/tests/window_screenshots"
if [ ! -x "$tool" ]; then
    cmake --build "$build" --target window_screenshots
fi
rm -rf "$out"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= "$tool" "$out" | tee "$out/summary.txt"
windows=$(sed -n 's/^windows: //p' "$out/summary.txt")
pictures=$(find "$out" -name '*.png' | wc -l)
if [ "$pictures" -ne "$windows" ] || [ "$windows" -lt 2 ]; then
    echo "expected one picture per window: $windows windows, $pictures pictures" >&2
    exit 1
fi
echo "pictures of $windows windows in $out"
