#!/usr/bin/env bash
# Regenerates the golden runs in tests/golden/: one seeded bot run per level,
# traced round by round by the headless runner. Run it after a deliberate
# rule change, and say in the commit why the traces changed (one line).
#   tools/make_golden_runs.sh [path/to/quillmere-sim]
set -euo pipefail
cd "$(dirname "$0")/.."
sim="${1:-build/release/bin/quillmere-sim}"
if [[ ! -x "$sim" ]]; then
  echo "make_golden_runs: no runner at $sim (build the release preset, or pass its path)" >&2
  exit 2
fi
bot=greedy
seed=1
for level in 1 6 12; do
  out="tests/golden/level_${level}.trace"
  {
    echo "# golden run: level ${level}, bot ${bot}, seed ${seed}"
    echo "# regenerate with tools/make_golden_runs.sh; one line per round"
    "$sim" --content content --level "$level" --bot "$bot" --seed "$seed" --trace-rounds 2>/dev/null |
      sed -n 's/^  \(round .*\)$/\1/p'
  } >"$out.new"
  if ! grep -q '^round ' "$out.new"; then
    echo "make_golden_runs: level ${level} gave no trace" >&2
    rm -f "$out.new"
    exit 1
  fi
  mv "$out.new" "$out"
  echo "wrote $out ($(grep -c '^round ' "$out") rounds)"
done
