#!/usr/bin/env bash
# House rules the build checks: every C++ file in the .clang-format style, every script clean
# under shellcheck, every source of a library named in its folder's explicit source list, every
# folder including only the layers below it, no Qt Widgets header in reports/. Prints what is off
# and exits 1; says nothing when all is well.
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
# The layers: which folders' headers each folder may include. The build already hides the headers
# of libraries a target does not link; this also holds headers to their layer (a header is compiled
# only as part of its includers) and forbids reaching around the include roots with "../".
declare -A layers=(
  [core]="core"
  [platform]="core platform"
  [reports]="core platform reports"
  [charts]="core platform charts"
  [screens]="core platform reports screens"
  [help]="platform help"
  [app]="core platform reports charts screens help app"
  [test_support]="core platform test_support"
  [cli]="core cli"
  [fuzz]="core"
)
for folder in "${!layers[@]}"; do
  while IFS=: read -r file line text; do
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    if [[ $included == */* ]] && ! [[ " ${layers[$folder]} " == *" ${included%%/*} "* ]]; then
      echo "check-style: $file:$line includes \"$included\"; $folder/ may include ${layers[$folder]// /, }" >&2
      status=1
    fi
  done < <(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -- "$folder/*.cpp" "$folder/*.h" || true)
done
# The reports are written against the printer interface: no Qt Widgets header there.
widgets="$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || true)/QtWidgets"
if [[ -d $widgets ]]; then
  while IFS=: read -r file line text; do
    header=$(sed -E 's/^[^<]*<([^>]*)>.*/\1/' <<<"$text")
    if [[ -e $widgets/${header#QtWidgets/} ]]; then
      echo "check-style: $file:$line includes <$header>, a Qt Widgets header; reports/ uses Qt Gui at most" >&2
      status=1
    fi
  done < <(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' -- 'reports/*.cpp' 'reports/*.h' || true)
fi
exit "$status"
