#!/usr/bin/env bash
# Sets everything up, then runs the program on the typical family house.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build" >&2
exec "$root/build/cli/korvanta-cli" --type 0 "$@"
