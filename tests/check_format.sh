#!/bin/sh
# Fails when a C++ file of the project differs from what .clang-format makes
# of it. The files are git's; outside a git checkout the check is skipped (77).
cd "$(dirname "$0")/.." || exit 1
files=$(git ls-files -- '*.cpp' '*.h' 2>/dev/null) || { echo "not a git checkout: format check skipped"; exit 77; }
[ -n "$files" ] || { echo "no C++ files found: format check skipped"; exit 77; }
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
