#!/usr/bin/env bash
# The --days and --bonuses files of a run on four ranks of velmorantix-mpi, byte for byte the
# files of velmorantix's run in one process: rank 0 writes its own rows and then every other
# rank's, in rank order.
# Usage: days_ranks_agree.sh VELMORANTIX MPIEXEC VELMORANTIX_MPI (empty when MPI was not found).
set -euo pipefail
bin=$1
mpiexec=${2:-}
mpi_bin=${3:-}
# shellcheck source=mpi_environment.sh
. "$(dirname "$0")/mpi_environment.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cases=(
  "--machine-type 2 --setting all --machines 10 --games 1500|csv|jsonl"
  "--player manual --machine-type 1 --setting 4 --machines 13 --games 800|jsonl|csv"
)
status=0
for c in "${cases[@]}"; do
  IFS='|' read -r run days bonuses <<<"$c"
  # shellcheck disable=SC2086
  "$bin" simulate $run --threads 2 --days "$dir/one.$days" --bonuses "$dir/one-b.$bonuses" >/dev/null 2>&1
  # shellcheck disable=SC2086
  "$mpiexec" --oversubscribe -n 4 "$mpi_bin" simulate $run --threads 1 \
    --days "$dir/many.$days" --bonuses "$dir/many-b.$bonuses" >/dev/null 2>"$dir/err" ||
    { cat "$dir/err"; exit 1; }
  if cmp -s "$dir/one.$days" "$dir/many.$days" && cmp -s "$dir/one-b.$bonuses" "$dir/many-b.$bonuses"; then
    echo "same bytes ($(wc -l <"$dir/one.$days") day rows, $(wc -l <"$dir/one-b.$bonuses") bonus rows): $run"
  else
    echo "DIFFERENT: $run"
    status=1
  fi
done

# A file rank 0 cannot write stops every rank before the first game.
s=0
"$mpiexec" --oversubscribe -n 3 "$mpi_bin" simulate --machines 3 --games 10 \
  --days "$dir/no-such-folder/d.csv" >"$dir/out" 2>"$dir/err" || s=$?
if [ "$s" -ne 2 ] || ! grep -q "cannot write the days file" "$dir/err" || [ -s "$dir/out" ]; then
  echo "an unwritable --days under mpirun: status $s"
  cat "$dir/err"
  status=1
else
  echo "an unwritable --days under mpirun: every rank stops with status 2"
fi
exit $status
