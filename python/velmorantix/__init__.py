"""The VELMORANTIX slot machine's simulator and setting estimator, for pandas and numpy.

The functions play the game's own code, as ``velmorantix simulate`` and ``velmorantix
estimate`` do, and give the same figures:

* ``simulate_days`` -- one row per machine and day, the columns of ``simulate --days``;
* ``bonuses`` -- one row per bonus, the columns of ``simulate --bonuses``;
* ``days_and_bonuses`` -- both from one run;
* ``table`` -- the table of ``simulate --json`` as a dict;
* ``estimate`` -- the posterior of ``estimate --json`` as a dict.

Rows come as a pandas DataFrame when pandas is installed and ``as_frame`` is true (the
default), else as a dict of numpy arrays, one per column. The simulation runs without the
interpreter's lock, so other Python threads go on meanwhile.
"""

import json

from . import _core

__all__ = ["simulate_days", "bonuses", "days_and_bonuses", "table", "estimate"]


def _run_arguments(machine_type, setting, machines, games, player, seed, threads):
    arguments = [
        "--machine-type", str(machine_type),
        "--setting", str(setting),
        "--machines", str(machines),
        "--games", str(games),
        "--player", str(player),
        "--seed", str(seed),
    ]
    if threads:
        arguments += ["--threads", str(threads)]
    return arguments


def _frame(columns, as_frame):
    """The columns as a DataFrame, or as numpy arrays when pandas is not wanted or missing."""
    import numpy

    arrays = {name: numpy.asarray(values) for name, values in columns.items()}
    if not as_frame:
        return arrays
    try:
        import pandas
    except ImportError:
        return arrays
    return pandas.DataFrame(arrays)


def days_and_bonuses(machine_type, setting, machines, games, player="demo", seed=0, *,
                     threads=0, as_frame=True):
    """The machines' days and their bonuses from one run: (days, bonuses).

    machine_type is 1, 2, 3 or "all", setting 1 to 6 or "all", machines a number or "all" (every
    distinct machine of the demonstration), player "demo", "manual", "skilled" or "perfect", and
    seed the first machine's switch-on second. The rows are in the order of the command line's
    files: by cell, then by machine.
    """
    days, bonus_rows = _core.days(
        _run_arguments(machine_type, setting, machines, games, player, seed, threads))
    return _frame(days, as_frame), _frame(bonus_rows, as_frame)


def simulate_days(machine_type, setting, machines, games, player="demo", seed=0, *, threads=0,
                  as_frame=True):
    """One row per machine and day: the columns of ``simulate --days``."""
    return days_and_bonuses(machine_type, setting, machines, games, player, seed,
                            threads=threads, as_frame=as_frame)[0]


def bonuses(machine_type, setting, machines, games, player="demo", seed=0, *, threads=0,
            as_frame=True):
    """One row per bonus: the columns of ``simulate --bonuses``."""
    return days_and_bonuses(machine_type, setting, machines, games, player, seed,
                            threads=threads, as_frame=as_frame)[1]


def table(machine_type="all", setting="all", machines=1000, games=8000, player="demo", seed=0,
          *, threads=0):
    """The figures of ``simulate --json`` for these cells, as a dict."""
    arguments = _run_arguments(machine_type, setting, machines, games, player, seed, threads)
    return json.loads(_core.simulate_json(arguments + ["--json"]))


def estimate(games, big, regular, machine_type="unknown", player=None, **options):
    """The posterior of ``estimate --json`` for what was seen at a machine, as a dict.

    Any other option of ``velmorantix estimate`` is given by its name with underscores, e.g.
    ``threes=40``, ``prior=[1, 1, 1, 0, 0, 0]`` or ``table="table.txt"``.
    """
    arguments = ["--games", str(games), "--big", str(big), "--regular", str(regular),
                 "--machine-type", str(machine_type)]
    if player is not None:
        options["player"] = player
    for name, value in options.items():
        if value is None or value is False:
            continue
        if value is True:  # a switch, without a value
            arguments.append("--" + name.replace("_", "-"))
            continue
        if isinstance(value, (list, tuple)):
            value = ",".join(str(v) for v in value)
        arguments += ["--" + name.replace("_", "-"), str(value)]
    return json.loads(_core.estimate_json(arguments + ["--json"]))
