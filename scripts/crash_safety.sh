#!/usr/bin/env bash
# Kills the program at every database step of each save path (the first
# administrator, the wizard's finish, the company form's insert and change,
# the working settings' first visit and save, a new fiscal year and the
# deletion of one) and prints, per path and in
# all, the kill points tried and the inconsistent states found (0 expected).
# CI runs the company form's insert, the working settings' first visit and
# the new fiscal year, as part of crash_tests.
#   scripts/crash_safety.sh                 every path
#   scripts/crash_safety.sh wizard_finish   the paths named (comma-separated)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
cmake --build "$BUILD_DIR" --target crash_tests >/dev/null

export QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=
export ZORDI_CRASH_PATHS="${1:-all}"
set +e
"$BUILD_DIR/tests/crash_tests" --gtest_filter='CrashSafety.*' > "$BUILD_DIR/crash_safety.log" 2>&1
status=$?
set -e
grep -E '^crash safety' "$BUILD_DIR/crash_safety.log"
if [ $status -ne 0 ]; then
  echo "failed; the whole log: $BUILD_DIR/crash_safety.log" >&2
fi
exit $status
