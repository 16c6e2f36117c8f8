#!/usr/bin/env bash
# The shape checks pass on the tree as it is and catch what they are for: an
# include up the layer table, a folder missing from the table, a window's
# handler name outside app/. Each planted fault must be named by file and line.
set -euo pipefail
source_dir=$1
scripts=$source_dir/scripts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect_pass() {
    local what=$1; shift
    if ! out=$("$@" 2>&1); then
        echo "FAIL: $what should pass:"; echo "$out"; failures=$((failures + 1))
    fi
}
expect_fail_naming() {
    local what=$1 needle=$2; shift 2
    if out=$("$@" 2>&1); then
        echo "FAIL: $what should fail"; failures=$((failures + 1))
    elif [[ $out != *"$needle"* ]]; then
        echo "FAIL: $what should name '$needle', said:"; echo "$out"; failures=$((failures + 1))
    fi
}

expect_pass "the layers of the tree" "$scripts/check-layers" "$source_dir/src"
expect_pass "the handler names of the tree" "$scripts/check-handler-names" "$source_dir/src"

copy=$work/src
cp -r "$source_dir/src" "$copy"
printf '#pragma once\n\n#include "session/LinkSession.h"\n' >> "$copy/protocol/FrameStep.h"
expect_fail_naming "an upward include" "protocol/FrameStep.h:" "$scripts/check-layers" "$copy"
expect_fail_naming "an upward include" "protocol/ may not include from session/" \
    "$scripts/check-layers" "$copy"

rm -rf "$copy" && cp -r "$source_dir/src" "$copy"
mkdir -p "$copy/extra" && printf '#include "link/LinkData.h"\n' > "$copy/extra/Extra.cpp"
expect_fail_naming "a folder outside the table" "extra/Extra.cpp" "$scripts/check-layers" "$copy"

rm -rf "$copy" && cp -r "$source_dir/src" "$copy"
printf '\n// Runs from Timer2Timer.\n' >> "$copy/link/LinkSupervisor.cpp"
expect_fail_naming "a handler name in the core" "link/LinkSupervisor.cpp:" \
    "$scripts/check-handler-names" "$copy"

if [[ $failures -ne 0 ]]; then
    exit 1
fi
echo "the shape checks pass on the tree and catch every planted fault"
