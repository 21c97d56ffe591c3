#!/usr/bin/env bash
# Compiles the fuzz targets with clang and gives each one ten seconds of fuzzing, starting from the
# sample inputs in fuzz/corpus, so that the fuzz build keeps compiling and no reader fails on them.
# Longer fuzzing sessions are run by hand (CONTRIBUTING.md, Fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
seconds="${FUZZ_SECONDS:-10}"
targets=(settings_line number_readers scenario_reader)

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_WERROR=ON \
  -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/norvane_fuzz_}"

for name in "${targets[@]}"; do
  # New inputs go to a scratch folder; the seeds under fuzz/corpus stay as they are.
  scratch="build-fuzz/corpus/$name"
  mkdir -p "$scratch"
  echo "fuzzing $name for ${seconds} s"
  "./build-fuzz/fuzz/norvane_fuzz_$name" -max_total_time="$seconds" -print_final_stats=0 \
    "$scratch" "fuzz/corpus/$name" 2>&1 | tail -n 2
done
