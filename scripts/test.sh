#!/usr/bin/env bash
# Sets everything up, checks the source format, builds with warnings as errors and runs every
# test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
# The format is checked first: a mistake there is found in seconds, not after the build.
git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'fuzz/*.cpp' 'fuzz/*.h' | xargs -r clang-format --dry-run -Werror
scripts/setup.sh -DZRN_WERROR=ON
ctest --test-dir build --output-on-failure -j2
