#!/usr/bin/env bash
# Sets up, builds with warnings as errors, and runs the whole test suite under
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer; then checks that the game starts
# headless and reaches the home screen.
set -euo pipefail
cd "$(dirname "$0")/.."
# Seconds each fuzz target runs after the tests (tools/fuzz.sh); 0 leaves the fuzz step out.
fuzz_seconds=15
bash tools/install-deps.sh
jobs="$(nproc)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCUPCAKE_SANITIZE=ON -DCUPCAKE_WERROR=ON -DCUPCAKE_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 600
log="$(mktemp)"
./build-sanitize/cupcake --headless --quit-after 8 --data-dir "$(mktemp -d)" --log "$log" 2>/dev/null
grep -q "Scene loaded: Home" "$log" || { echo "the game did not reach the home screen"; cat "$log"; exit 1; }
echo "smoke run: the game reached the home screen"
if [ "$fuzz_seconds" -gt 0 ]; then bash tools/fuzz.sh "$fuzz_seconds"; fi
