#!/usr/bin/env bash
# Runs the frame presentation benchmark inside a fresh Xvfb desktop.
# Usage: bench/frame_present_bench.sh [BUILD_DIR] [benchmark flags...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build/dev}"
shift || true
exec python3 "$here/../tests/e2e/desktop_session.py" --no-wm -- \
  "$build/bench/frame_present_bench" "$@"
