#!/usr/bin/env bash
# Installs what the build needs on Debian 12, then configures and builds into build/.
# Arguments are passed on to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j2
