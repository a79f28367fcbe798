#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS_PER_TARGET (default 15)
# from its seed corpus. Fails when any target crashes, leaks or hangs; the input that did it
# is left in build-fuzz/findings/<target>/. The inputs of tests/fuzz/crashes/<target>/ (each
# once crashed its reader) are replayed before each run.
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
shift || true
bash tools/install-deps.sh --fuzz
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DCUPCAKE_FUZZ=ON -DCUPCAKE_TESTS=OFF -DCUPCAKE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target cupcake_fuzz
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(cd tests/fuzz/corpus && ls))
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
failed=()
for t in "${targets[@]}"; do
  # New inputs go to the build folder's corpus; the seeds in git stay as they are.
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  log="build-fuzz/findings/$t.log"
  # Inputs that once crashed a reader are replayed first: a fault that comes back fails at once.
  if [ -d "tests/fuzz/crashes/$t" ] &&
     ! ./build-fuzz/fuzz/"$t" -timeout=10 -rss_limit_mb=2048 tests/fuzz/crashes/"$t"/* >"$log" 2>&1; then
    echo "fuzz $t: an earlier crash is back (log: $log)"
    grep -E "^(==[0-9]+==ERROR|SUMMARY)|runtime error|Running: |    #[0-9] " "$log" | head -12
    failed+=("$t")
    continue
  fi
  if ./build-fuzz/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -dict=tests/fuzz/json.dict -artifact_prefix="build-fuzz/findings/$t/" \
       "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    echo "fuzz $t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no crash"
  else
    echo "fuzz $t: FAILED (log: $log)"
    grep -E "^(==[0-9]+==ERROR|SUMMARY)|runtime error|    #[0-9] " "$log" | head -12
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz targets that failed: ${failed[*]}"; exit 1; }
