#!/usr/bin/env bash
# Sets up and builds Lexivault, then starts it from its own folder (where it
# finds its icon; its data lies in the Resources folder beside it).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"
cd "${LEXIVAULT_BUILD_DIR:-$top/build}"
exec ./Lexivault "$@"
