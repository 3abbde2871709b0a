"""Runs the game's code in child processes."""

import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).parents[2]
PYTHON = sys.executable
LOOPBACK_SITE = "http://127.0.0.1:9"
LOOPBACK_PROBE = "127.0.0.1:9"
PATIENCE = 30.0


def environment(home, **extra):
    """The environment of a child: its own HOME, and every way out pointed at loopback."""
    env = {
        name: value
        for name, value in os.environ.items()
        if not name.startswith(("KIVY", "KCFG", "ANDROID", "XDG_", "QUENVALOR", "PYTEST"))
    }
    env.update(
        HOME=str(home),
        QUENVALOR_SITE_URL=LOOPBACK_SITE,
        QUENVALOR_PROBE_ADDRESS=LOOPBACK_PROBE,
        PYTHONPATH=os.pathsep.join([str(ROOT), str(ROOT / "tests")]),
    )
    env.update(extra)
    # None removes a variable.
    return {name: value for name, value in env.items() if value is not None}


def run_python(code, home, *args, cwd=None, **env):
    """Runs `code` in a fresh interpreter and returns the finished process, its output as text."""
    return subprocess.run(
        [PYTHON, "-c", code, *map(str, args)],
        env=environment(home, **env),
        cwd=cwd,
        capture_output=True,
        text=True,
        timeout=PATIENCE,
        check=False,
    )
