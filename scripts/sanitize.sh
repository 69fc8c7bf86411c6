#!/usr/bin/env bash
# The program under the sanitizers: builds the whole test suite, the window tests included, with
# clang, -fsanitize=address,undefined and -fno-sanitize-recover (the ZRN_FUZZ build, which also
# makes the fuzz/ targets libFuzzer programs) in build-asan, runs every test, then fuzzes each
# target for FUZZ_SECONDS (default 30) on its seed corpus, as many at a time as BUILD_JOBS.
# FUZZ_SEED fixes the fuzzer's random seed, so that a run can be repeated input for input
# (0, the default, takes a new seed each run). Any sanitizer report, failed test, crash,
# hang (an input slower than FUZZ_TIMEOUT seconds, default 10) or leak fails the script; the
# input of a fuzzer finding is left in build-asan/fuzz-findings/<target>/.
#
#   scripts/sanitize.sh                 # FUZZ_SECONDS=0 skips the fuzzing
#   BUILD_JOBS=1 NICE=19 scripts/sanitize.sh   # on a shared machine
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build-asan}
fuzz_seconds=${FUZZ_SECONDS:-30}
fuzz_timeout=${FUZZ_TIMEOUT:-10}
fuzz_seed=${FUZZ_SEED:-0}
jobs=${BUILD_JOBS:-2}
run=(nice -n "${NICE:-0}")

# clang and its sanitizer and fuzzer runtime come on top of what every build needs.
scripts/install-packages.sh clang-14 libclang-rt-14-dev

# Reports from inside system libraries only, one reason per line (scripts/sanitize.supp).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitize.supp"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize.supp"

start=$(date +%s)
CXX=clang++-14 "${run[@]}" cmake -S . -B "$build" -G Ninja -DZRN_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
"${run[@]}" cmake --build "$build" -j"$jobs"
built=$(date +%s)
"${run[@]}" ctest --test-dir "$build" --output-on-failure -j"$jobs"
tested=$(date +%s)

# One fuzz target on its corpus; a finding leaves its input in the findings folder.
fuzz_target() {
    local corpus=$1 target work findings log dict=()
    target=$(basename "$corpus")
    work="$build/fuzz-corpus/$target"
    findings="$build/fuzz-findings/$target"
    log="$build/fuzz-$target.log"
    mkdir -p "$work" "$findings"
    [ -f "fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
    # New inputs go to the work folder; the seeds in fuzz/corpus stay as they are.
    if (cd "$build/bin" && "${run[@]}" "./$target" -max_total_time="$fuzz_seconds" \
            -timeout="$fuzz_timeout" -seed="$fuzz_seed" -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$root/$findings/" "${dict[@]}" "$root/$work" "$root/$corpus" \
            >"$root/$log" 2>&1); then
        echo "== $target: ${fuzz_seconds}s, $(grep -E '^stat::number_of_executed_units' "$log" || true)"
    else
        echo "== $target: FINDING"
        grep -E "^(==[0-9]+==|SUMMARY|FAULT|artifact_prefix|Test unit written)" "$log" | head -n 20
        return 1
    fi
}

# The targets run as many at a time as there are build jobs.
failed=()
if ((fuzz_seconds > 0)); then
    pids=() names=()
    for corpus in fuzz/corpus/*/; do
        fuzz_target "$corpus" &
        pids+=($!) names+=("$(basename "$corpus")")
        if ((${#pids[@]} >= jobs)); then
            wait "${pids[0]}" || failed+=("${names[0]}")
            pids=("${pids[@]:1}") names=("${names[@]:1}")
        fi
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || failed+=("${names[$i]}")
    done
fi
fuzzed=$(date +%s)
echo "build $((built - start))s, tests $((tested - built))s, fuzzing $((fuzzed - tested))s," \
     "total $((fuzzed - start))s"
if ((${#failed[@]})); then
    echo "fuzz findings in: ${failed[*]} (inputs in $build/fuzz-findings/)" >&2
    exit 1
fi
