#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (see README).
# The build folder is configured with the benchmarks, so `cmake --build build --target cupcake_bench`
# works there; only the game is built here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUPCAKE_TESTS=OFF -DCUPCAKE_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)" --target cupcake
exec ./build/cupcake "$@"
