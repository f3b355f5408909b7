#!/bin/sh
# Every parameterised case of every test program (BIN_DIR/kz-test-*) must print as its own values
# or name: gtest prints a type it cannot print as its bytes ("56-byte object <A0-5D ...>",
# addresses among them), and CTest names the case by that, so a failure would name nothing a
# reader can find and the names would change from build to build. Two cases of one test that
# print alike would get one CTest name. Lists each program's tests; fails on either.
#   check_test_names.sh BIN_DIR
set -u
status=0
found=0
for program in "$1"/kz-test-*; do
  [ -x "$program" ] || continue
  found=1
  if ! list=$(QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests 2>/dev/null); then
    echo "$program: --gtest_list_tests failed"
    status=1
    continue
  fi
  name=$(basename "$program")
  # A numbered case is named by CTest as it prints: "Suite.Test/VALUE".
  if ! printf '%s\n' "$list" | awk -v program="$name" '
      /^[^ ]/ { suite = $1; next }
      /byte object/ { line = $0; sub(/^ +/, "", line); print program ": printed as bytes: " suite line; bad = 1 }
      /\/[0-9]+  # GetParam\(\) = / {
        test = $1; sub(/\/[0-9]+$/, "", test)
        value = $0; sub(/^.*# GetParam\(\) = /, "", value)
        key = suite test "/" value
        if (key in seen) { print program ": two cases named " key; bad = 1 }
        seen[key] = 1
      }
      END { exit bad }'; then
    status=1
  fi
done
if [ "$found" = 0 ]; then
  echo "no test program in $1"
  status=1
fi
exit "$status"
