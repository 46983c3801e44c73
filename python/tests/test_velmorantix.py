"""The Python module against the command line: the same rows, table and posterior."""

import io
import json
import os
import re
import subprocess
import threading
from pathlib import Path

import numpy
import pandas
import pytest

import velmorantix

BINARY = os.environ["VELMO_BINARY"]
SOURCE = Path(os.environ["VELMO_SOURCE_DIR"])

RUNS = [
    dict(machine_type=2, setting="all", machines=8, games=1200),
    dict(machine_type=1, setting=3, machines=12, games=900, seed=86390),
    dict(machine_type=3, setting=6, machines=6, games=700, player="manual"),
]


def cli(*arguments, env=None):
    done = subprocess.run([BINARY, *arguments], capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr
    return done.stdout


def run_arguments(machine_type, setting, machines, games, player="demo", seed=0):
    return ["--machine-type", str(machine_type), "--setting", str(setting), "--machines",
            str(machines), "--games", str(games), "--player", player, "--seed", str(seed)]


@pytest.mark.parametrize("run", RUNS)
def test_days_and_bonuses_are_the_command_lines_rows(run, tmp_path):
    cli("simulate", *run_arguments(**run), "--days", str(tmp_path / "d.csv"), "--bonuses",
        str(tmp_path / "b.jsonl"))
    days, bonus_rows = velmorantix.days_and_bonuses(**run)
    expected_days = pandas.read_csv(tmp_path / "d.csv")
    expected_bonuses = pandas.read_json(tmp_path / "b.jsonl", lines=True)
    assert list(days.columns) == list(expected_days.columns)
    assert list(bonus_rows.columns) == list(expected_bonuses.columns)
    assert len(days) > 0 and len(bonus_rows) > len(days)
    pandas.testing.assert_frame_equal(days, expected_days)
    pandas.testing.assert_frame_equal(bonus_rows, expected_bonuses)


def test_without_a_frame_the_columns_are_numpy_arrays():
    days = velmorantix.simulate_days(3, 1, 4, 500, as_frame=False)
    assert days["games"].dtype == numpy.int64 and list(days["games"]) == [500] * 4
    assert list(days["machine"]) == [0, 1, 2, 3]
    rows = velmorantix.bonuses(3, 1, 4, 500, as_frame=False)
    assert rows["streak"].dtype == bool
    assert set(rows["kind"]) <= {"big", "regular"}
    assert len(rows["game"]) == days["big"].sum() + days["regular"].sum()


@pytest.mark.parametrize("run", RUNS)
def test_table_is_simulates_json(run):
    expected = json.loads(cli("simulate", *run_arguments(**run), "--json"))
    assert velmorantix.table(**run) == expected


def test_estimate_is_the_estimators_json(tmp_path, monkeypatch):
    env = dict(os.environ, XDG_CACHE_HOME=str(tmp_path))
    seen = dict(games=3000, big=16, regular=9, machine_type=3)
    small_table = dict(table_machines=20, table_games=3000)
    expected = json.loads(cli("estimate", "--games", "3000", "--big", "16", "--regular", "9",
                              "--machine-type", "3", "--table-machines", "20",
                              "--table-games", "3000", "--json", env=env))
    monkeypatch.setenv("XDG_CACHE_HOME", str(tmp_path))  # the table the command line made
    got = velmorantix.estimate(**seen, **small_table)
    assert got == expected
    assert abs(sum(c["posterior"] for c in got["candidates"]) - 1) < 1e-3


@pytest.mark.parametrize("call, named", [
    (lambda: velmorantix.simulate_days(4, 1, 1, 10), "--machine-type wants 1..3 or all, not '4'"),
    (lambda: velmorantix.bonuses(1, 1, 1, 10, player="nobody"), "not 'nobody'"),
    (lambda: velmorantix.table(games=0), "--games wants a whole number above 0, not '0'"),
    (lambda: velmorantix.estimate(games=100, big=-1, regular=0), "--big"),
])
def test_bad_values_are_a_value_error_naming_them(call, named):
    with pytest.raises(ValueError, match=re.escape(named)):
        call()


def test_other_threads_run_while_it_simulates():
    started = threading.Event()
    result = {}

    def simulate():
        started.set()
        result["days"] = velmorantix.simulate_days(3, 4, 300, 8000, threads=1, as_frame=False)

    worker = threading.Thread(target=simulate)
    worker.start()
    started.wait()
    # With the lock held for the whole run, this thread would not get past its first turn
    # until the run is over.
    turns = 0
    while worker.is_alive():
        turns += 1
        worker.join(0.001)
    assert len(result["days"]["games"]) == 300
    assert turns > 20


def python_blocks(markdown):
    return re.findall(r"```python\n(.*?)```", markdown, re.S)


def test_the_worked_example_runs(capsys, monkeypatch, tmp_path):
    blocks = python_blocks((SOURCE / "docs" / "python.md").read_text())
    assert len(blocks) >= 3
    # A small likelihood table of its own, so the example's posterior does not make the full one.
    monkeypatch.setenv("XDG_CACHE_HOME", str(tmp_path))
    estimate = velmorantix.estimate
    monkeypatch.setattr(velmorantix, "estimate", lambda **seen: estimate(
        **seen, table_machines=20, table_games=8000))
    names = {}
    for block in blocks:
        exec(compile(block, "docs/python.md", "exec"), names)
    printed = capsys.readouterr().out
    assert "setting" in printed and "games" in printed
