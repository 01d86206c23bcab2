#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the program's own sources (src/, not the
# tests, not the files that moc generates), one clang-tidy a core, and fails on any finding.
# Files found clean before with the same inputs are not checked again.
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

# A file found clean is remembered by a key of everything its verdict depends on
# (scripts/tidy-keys.py), so that an unchanged file is not checked again, in this clone or another.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kelvo/tidy
mkdir -p "$cache"
find "$cache" -type f -mtime +30 -delete
tool="$($tidy --version | tr '\n' ' ') Qt $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)"

all=0
sources=()
keys=()
while IFS=$'\t' read -r key file; do
  all=$((all + 1))
  if [ ! -e "$cache/$key" ]; then
    sources+=("$file")
    keys+=("$key")
  fi
done < <(cd "$here" && git ls-files -- 'src/*.cpp' | sed "s|^|$here/|" | python3 "$here/scripts/tidy-keys.py" "$here" "$build" "$tool")

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
start=$SECONDS
if [ ${#sources[@]} -eq 0 ]; then
  echo "check-tidy: no findings in $all sources of src/ (all unchanged since checked)"
  exit 0
fi
# Each file's findings go to a log of their own, so that parallel runs do not mix their lines.
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'log="$1/$(printf %s "$2" | tr / _).log"; "$3" -p "$4" --quiet "$2" >"$log" 2>&1 || echo "$2" >>"$1/failed"' \
  sh "$logs" {} "$tidy" "$build"

# Files found clean are remembered whatever the others gave.
touch "$logs/failed"
for i in "${!sources[@]}"; do
  grep -qxF "${sources[$i]}" "$logs/failed" || touch "$cache/${keys[$i]}"
done
if [ -s "$logs/failed" ]; then
  while IFS= read -r file; do
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$logs/$(printf %s "$file" | tr / _).log" || true
  done < <(sort "$logs/failed")
  echo "check-tidy: findings in $(wc -l <"$logs/failed") of ${#sources[@]} files ($((SECONDS - start)) s)" >&2
  exit 1
fi
echo "check-tidy: no findings in $all sources of src/, ${#sources[@]} checked now ($((SECONDS - start)) s)"
