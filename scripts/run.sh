#!/usr/bin/env bash
# Builds everything and starts the editor on the sample game data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
cd build/sample-data
exec ../bin/missioned "$@"
