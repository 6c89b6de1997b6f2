#!/usr/bin/env bash
# Runs each libFuzzer harness of a fuzz build for FUZZ_SECONDS seconds (default 60), starting from
# the seeds in fuzz/corpus/ and what earlier runs found (kept in the build folder). A crash, a
# sanitizer finding, a leak or a hang fails the run; the input that did it is left in
# <build>/fuzz-artifacts/ (replay it with: <build>/fuzz/fuzz_<name> <file>).
set -uo pipefail
build=$(realpath "${1:?usage: fuzz/run.sh BUILD-FOLDER}")
seconds=${FUZZ_SECONDS:-60}
cd "$(dirname "$0")/.."

passed=0
failed=0
for name in script store options numbers utf8; do
    work="$build/fuzz-corpus/$name"
    log="$build/fuzz-$name.log"
    mkdir -p "$work" "$build/fuzz-artifacts"
    if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$name-" "$work" "fuzz/corpus/$name" > "$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz $name: ok, ${runs:-?} inputs in ${seconds} s"
        passed=$((passed + 1))
    else
        echo "fuzz $name: FAILED (whole log in $log)"
        tail -n 40 "$log"
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
