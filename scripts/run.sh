#!/usr/bin/env bash
# Sets everything up, then starts the desktop program (korvanta); arguments
# are passed on to it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build" >&2
exec "$root/build/app/korvanta" "$@"
