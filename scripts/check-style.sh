#!/usr/bin/env bash
# House rules the build checks: every C++ file in the .clang-format style, every script clean
# under shellcheck, every source of a library named in its folder's explicit source list. Prints what is off and exits 1; says nothing when all is well.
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
# The libraries list their sources by name (no file globbing): a file added to a folder and not to
# its CMakeLists.txt would silently not be built.
for folder in core platform app reports charts screens test_support; do
  while IFS= read -r file; do
    name=${file#"$folder"/}
    [[ $folder == app && $name == main.cpp ]] && continue
    if ! grep -qE "^[[:space:]]+${name//./\\.}\)?$" "$folder/CMakeLists.txt"; then
      echo "check-style: $file is not in $folder/CMakeLists.txt" >&2
      status=1
    fi
  done < <(git ls-files "$folder/*.cpp" "$folder/*.h" | grep -v "^$folder/.*/")
done
exit "$status"
