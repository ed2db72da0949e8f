#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its delivered account set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${KAV_BUILD_DIR:-$root/build}"
exec "$build/bin/kavrend" "$@"
