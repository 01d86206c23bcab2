#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the program's own sources (src/, not the
# tests, not the files that moc generates), one clang-tidy a core, and fails on any finding.
# Usage: scripts/check-tidy.sh [BUILD_DIR]
# BUILD_DIR (build-test/ by default) must be built: clang-tidy reads its compile_commands.json and
# the sources include the headers that moc and rcc write there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-"$here/build-test"}" && pwd)
tidy=clang-tidy-14
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: no $build/compile_commands.json (configure and build there first)" >&2
  exit 2
fi

sources=()
while IFS= read -r file; do
  sources+=("$here/$file")
done < <(cd "$here" && git ls-files -- 'src/*.cpp')

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
start=$SECONDS
# Each file's findings go to a log of their own, so that parallel runs do not mix their lines.
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'log="$1/$(printf %s "$2" | tr / _).log"; "$3" -p "$4" --quiet "$2" >"$log" 2>&1 || echo "$2" >>"$1/failed"' \
  sh "$logs" {} "$tidy" "$build"

if [ -f "$logs/failed" ]; then
  while IFS= read -r file; do
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$logs/$(printf %s "$file" | tr / _).log" || true
  done < <(sort "$logs/failed")
  echo "check-tidy: findings in $(wc -l <"$logs/failed") of ${#sources[@]} files ($((SECONDS - start)) s)" >&2
  exit 1
fi
echo "check-tidy: no findings in ${#sources[@]} sources of src/ ($((SECONDS - start)) s)"
