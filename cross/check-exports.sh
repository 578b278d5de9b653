#!/bin/sh
# Checks the dynamic symbols that a shared object defines, as nm -D prints
# them ("T NAME" for a function, "B NAME" for data): exactly those given.
# Usage: check-exports.sh NM LIBRARY "TYPE NAME"...
set -eu
nm=$1
library=$2
shift 2

symbols=$("$nm" -D --defined-only "$library" | awk '{ print $(NF - 1), $NF }' | sort)
printf '%s\n' "$symbols"
expected=$(printf '%s\n' "$@" | sort)
if [ "$symbols" != "$expected" ]; then
    echo "FAILED: the exported symbols differ from the interface"
    exit 1
fi
echo "exported symbols: OK"
