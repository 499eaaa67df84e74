#!/bin/sh
# Fails when a file of the project differs from its format or lint: C++ from
# what .clang-format makes of it, Python from black's format and flake8's
# lint, shell scripts from shellcheck's. The versions are Debian 12's
# (clang-format 14, black 23, flake8 5, shellcheck 0.9): other versions
# format otherwise. A tool that is missing, or of another version, skips the
# check (77), naming what to install, as the test scripts do; where every tool
# is required (REQUIRE_TEST_TOOLS=1, as run-tests sets it) it fails instead.
# Outside a git checkout of the project, whose files are the ones checked, it
# is skipped: in an unpacked source release, even inside another work tree (a
# distribution's packaging repository).
#
# --web checks the pages' own code in web/ instead: HTML, CSS and JavaScript
# with prettier and eslint, at the versions web/package-lock.json pins.
cd "$(dirname "$0")/.." || exit 1
[ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ] || {
  echo "not a git checkout of the project: format check skipped"
  exit 77
}

skip() {
  if [ "${REQUIRE_TEST_TOOLS:-}" = 1 ]; then
    echo "$1: the format check cannot run"
    exit 1
  fi
  echo "$1: format check skipped"
  exit 77
}

if [ "${1:-}" = "--web" ]; then
  cd web || exit 1
  for tool in prettier eslint; do
    [ -x "node_modules/.bin/$tool" ] || skip "$tool not found ((cd web && npm ci))"
  done
  failed=0
  git ls-files -z -- "*.html" "*.css" "*.js" "*.cjs" "*.mjs" "*.json" "*.webmanifest" | xargs -0 node_modules/.bin/prettier --check --log-level warn || failed=1
  node_modules/.bin/eslint --max-warnings 0 . || failed=1
  exit $failed
fi

version_of() {
  "$1" --version 2>/dev/null | grep -o '[0-9][0-9.]*' | head -n 1
}
for tool in clang-format black flake8 shellcheck; do
  command -v "$tool" >/dev/null || skip "$tool not found (apt-get install $tool)"
done
case "$(version_of clang-format)" in 14.*) ;; *) skip "clang-format $(version_of clang-format), not 14" ;; esac
case "$(version_of black)" in 23.*) ;; *) skip "black $(version_of black), not 23" ;; esac

failed=0
git ls-files -z -- '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror || failed=1
git ls-files -z -- '*.py' | xargs -0 black --check --quiet || { echo "black would reformat the files above"; failed=1; }
git ls-files -z -- '*.py' | xargs -0 flake8 || failed=1
git ls-files -z -- '*.sh' '*.sh.in' run-tests .ci/run | xargs -0 shellcheck --severity=style || failed=1
exit $failed
