#!/usr/bin/env bash
# The manual page renders without a warning from the formatter, and says what it should.
set -uo pipefail
page=$1
command -v man >/dev/null 2>&1 || { echo "man is not installed (scripts/deps installs man-db); skipped"; exit 77; }
err=$(mktemp)
out=$(mktemp)
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$out" 2>"$err"
status=$?
# Bold and underline come as overstrikes ("x\bx"): the plain text is what is left.
text=$(sed $'s/.\b//g' "$out")
errors=$(cat "$err")
rm -f "$err" "$out"
if ((status != 0)) || [[ -n $errors ]]; then
  echo "man -l $page failed ($status): $errors"
  exit 1
fi
for want in "paddock - open-wheel racing game" "--log-level LEVEL" "--version" "PADDOCK_CONTENT" \
            "paddock.log" "EXIT STATUS"; do
  if ! grep -qF -- "$want" <<<"$text"; then
    echo "the rendered page lacks '$want':"
    echo "$text"
    exit 1
  fi
done
echo "man -l $page: $(wc -l <<<"$text") lines"
