#!/usr/bin/env bash
# Runs a command whose program may not be installed: skipped (77) without it.
if ! command -v "$1" >/dev/null 2>&1; then
  echo "$1 is not installed (scripts/deps installs it); skipped"
  exit 77
fi
exec "$@"
