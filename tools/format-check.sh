#!/usr/bin/env bash
# Fails when a source file differs from the committed clang-format style.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh clang-format
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
