#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts KV-Zordi on its embedded database.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. Run the program in a virtual display:"
  echo "  xvfb-run -s '-screen 0 1280x800x24' $0"
  echo "or without any window on screen:"
  echo "  QT_QPA_PLATFORM=offscreen $0"
  exit 1
fi
exec "$BUILD_DIR/src/zodivar" "$@"
