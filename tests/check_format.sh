#!/bin/sh
# Fails when a C++ file of the project differs from what .clang-format makes of it.
cd "$(dirname "$0")/.." || exit 1
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
