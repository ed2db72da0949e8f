#!/usr/bin/env bash
# Installs what is missing, builds the program with what it needs at run time
# (the delivered databases, templates and resources of its folder; the tests
# are ./test.sh's), and starts it on its delivered account set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" kavrend program_folder
build="${KAV_BUILD_DIR:-$root/build}"
exec "$build/bin/kavrend" "$@"
