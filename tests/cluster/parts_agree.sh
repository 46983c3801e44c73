#!/usr/bin/env bash
# The table of a run cut into four parts, as four shards merged or as four ranks of
# velmorantix-mpi on this machine, compared byte for byte with velmorantix's table of the same run
# in one process.
# Usage: parts_agree.sh VELMORANTIX shards | parts_agree.sh VELMORANTIX mpi MPIEXEC VELMORANTIX_MPI
# (VELMORANTIX_MPI empty when MPI was not found).
set -euo pipefail
bin=$1
mode=$2
if [ "$mode" = mpi ]; then
  mpiexec=${3:-}
  mpi_bin=${4:-}
  # shellcheck source=mpi_environment.sh
  . "$(dirname "$0")/mpi_environment.sh"
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

if [ "$mode" = mpi ]; then
  # The game's own program has no MPI: under mpirun its ranks would each play the whole run, so
  # it refuses and names the program that shares it.
  status=0
  "$mpiexec" --oversubscribe -n 2 "$bin" simulate --machines 4 --games 10 >"$dir/out" 2>"$dir/err" ||
    status=$?
  if [ "$status" -eq 0 ] || ! grep -q "run velmorantix-mpi under mpirun" "$dir/err"; then
    echo "velmorantix under mpirun did not refuse (status $status):"
    cat "$dir/err"
    exit 1
  fi
  echo "velmorantix under mpirun refuses and names velmorantix-mpi"
fi

# Each case: the run's options, then the options of the table's form.
cases=(
  "--machines 40 --games 3000 --seed 123|"
  "--machine-type 1 --setting 5 --machines all --games 300|"
  "--machine-type all --setting 1 --machines all --games 100|--json"
  "--player manual --machine-type 2 --setting 3 --machines 24 --games 1500|--json"
  "--machine-type 3 --setting all --machines 13 --games 2000 --seed 86390|--json"
)
status=0
for c in "${cases[@]}"; do
  run=${c%%|*}
  form=${c#*|}
  # shellcheck disable=SC2086
  "$bin" simulate $run $form --threads 2 >"$dir/one" 2>/dev/null
  if [ "$mode" = shards ]; then
    for k in 1 2 3 4; do
      # shellcheck disable=SC2086
      "$bin" simulate $run --shard $k/4 --threads 1 >"$dir/part$k" 2>/dev/null
    done
    # The parts in another order than they were made: the merge sorts them.
    # shellcheck disable=SC2086
    "$bin" simulate merge $form "$dir/part3" "$dir/part1" "$dir/part4" "$dir/part2" >"$dir/many"
  else
    # shellcheck disable=SC2086
    "$mpiexec" --oversubscribe -n 4 "$mpi_bin" simulate $run $form --threads 1 >"$dir/many" 2>"$dir/err" ||
      { cat "$dir/err"; exit 1; }
  fi
  if cmp -s "$dir/one" "$dir/many"; then
    echo "same bytes ($(wc -c <"$dir/one") bytes): $run $form"
  else
    echo "DIFFERENT: $run $form"
    diff "$dir/one" "$dir/many" | head -5
    status=1
  fi
done
exit $status
