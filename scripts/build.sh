#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache when present). With target
# names as arguments builds only those and what they need (./run.sh: the
# program and its folder); without, every target, the tests included.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$(dirname "$root")"
export CCACHE_NOHASHDIR=1
build="${KAV_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
if [ $# -gt 0 ]; then
  targets=(--target "$@")
fi
cmake --build "$build" -j "${KAV_JOBS:-$(nproc)}" ${targets[@]+"${targets[@]}"}
