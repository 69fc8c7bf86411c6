#!/usr/bin/env bash
# Sets everything up, checks the source format, builds with warnings as errors and runs every
# test, then runs them again under the sanitizers and fuzzes every reader for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
# The format is checked first: a mistake there is found in seconds, not after the build.
git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'fuzz/*.cpp' 'fuzz/*.h' | xargs -r clang-format --dry-run -Werror
scripts/setup.sh -DZRN_WERROR=ON
ctest --test-dir build --output-on-failure -j2
# The same suite again under the address and undefined-behaviour sanitizers, then each fuzz
# target for a minute on its corpus; the fixed seed makes a finding here one that can be repeated.
FUZZ_SECONDS=${FUZZ_SECONDS:-60} FUZZ_SEED=${FUZZ_SEED:-1} scripts/sanitize.sh
