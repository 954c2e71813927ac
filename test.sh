#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test headless.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
export QT_QPA_PLATFORMTHEME=
cd "$BUILD_DIR"
# --no-tests=error: a run in which no test ran is a failure
ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 600
