#!/usr/bin/env bash
# House rules the build checks: every C++ file in the .clang-format style, every script clean
# under shellcheck. Prints what is off and exits 1; says nothing when all is well.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "check-style: run clang-format -i on the files above" >&2
  status=1
fi
mapfile -t scripts < <(git ls-files 'scripts/*.sh' '.ci/run')
if ! shellcheck "${scripts[@]}"; then
  status=1
fi
exit "$status"
