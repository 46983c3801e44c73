# Sourced by the tests that run velmorantix-mpi under mpiexec: skips the test (exit 77) where MPI
# was not found, and sets up Open MPI for a test machine. Needs $mpiexec and $mpi_bin.
if [ -z "$mpi_bin" ] || [ -z "$mpiexec" ] || ! command -v "$mpiexec" >/dev/null; then
  echo "no velmorantix-mpi (MPI not found): skipped"
  exit 77
fi
# Open MPI refuses root unless told twice; the CI container runs as root.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
# hwloc's GL component looks for GPUs on the X displays :0 to :9, and the window's tests run
# X servers of their own there that come and go: a rank connected to one dies with it.
export HWLOC_COMPONENTS=-gl
# Open MPI keeps some of its own memory to the end; a sanitized build is not to blame for it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
