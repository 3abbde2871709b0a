"""Runs the game's code in child processes, and drives a real Kivy window on a virtual screen.

    with Display() as display, Session(display, home) as session:
        session.run("button = RoundedButton(text='Go'); root.add_widget(button)")
        session.click("button")                   # at the widget's real place on the screen
        session.wait_until("button.state == 'normal'")
        display.screenshot(home / "button.png")

A session's child runs the application of support/window.py, which runs the Python source that
the test sends on its UI thread and sends back the value.
"""

import importlib.util
import json
import os
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).parents[2]
# The children import the package from where this interpreter finds it: the checkout, or an
# environment that a wheel was installed into.
PACKAGE_PATH = Path(importlib.util.find_spec("Quen5Code").origin).parents[1]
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
        PYTHONPATH=os.pathsep.join([str(PACKAGE_PATH), str(ROOT / "tests")]),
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


def wait_for(condition, what, patience=PATIENCE, step=0.02):
    """Polls until `condition()` is true; fails with `what` when it never is."""
    deadline = time.monotonic() + patience
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise TimeoutError(f"still waiting for {what}")
        time.sleep(step)
    return value


class Display:
    """An X server of its own, on a display number that no other one uses."""

    def __init__(self, width=1280, height=800):
        self.size = (width, height)
        self.name = None
        self._server = None

    def __enter__(self):
        ready, told = os.pipe()
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(told), "-screen", "0", "{}x{}x24".format(*self.size)]
            + ["-nolisten", "tcp"],
            pass_fds=(told,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(told)
        # Xvfb writes its number once it takes connections.
        with os.fdopen(ready) as number:
            self.name = ":" + number.readline().strip()
        if self.name == ":":
            self._server.kill()
            raise RuntimeError("Xvfb did not start")
        return self

    def __exit__(self, *_):
        self._server.terminate()
        self._server.wait(timeout=PATIENCE)

    def xdotool(self, *args):
        done = subprocess.run(
            ["xdotool", *map(str, args)],
            env={**os.environ, "DISPLAY": self.name},
            capture_output=True,
            text=True,
            timeout=PATIENCE,
            check=True,
        )
        return done.stdout.split()

    def screenshot(self, path):
        from PIL import ImageGrab

        ImageGrab.grab(xdisplay=self.name).save(path)
        return path


class SessionError(AssertionError):
    """The child raised, or ended, while the test waited for it."""


class Session:
    """A child process with a Kivy window on the display, and the way to run code in it."""

    def __init__(self, display, home, title="Quenvalor under test", size=(800, 600)):
        self.display = display
        self.home = home
        self.command = ["-m", "support.window", title, *map(str, size)]
        self.env = {}
        self.stderr = ""
        self._child = None
        self._window = None
        self._requests = 0
        self._replies = {}
        self._arrived = threading.Condition()
        self._readers = []
        self._replies_ended = False

    def __enter__(self):
        self._child = subprocess.Popen(
            [PYTHON, *self.command],
            env=environment(self.home, DISPLAY=self.display.name, **self.env),
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=True,
        )
        errors = []
        self._readers = [
            threading.Thread(target=self._read_replies, daemon=True),
            threading.Thread(target=lambda: errors.extend(self._child.stderr), daemon=True),
        ]
        self._errors = errors
        for reader in self._readers:
            reader.start()
        self.run("None")  # The first reply comes once the window is up.
        return self

    def __exit__(self, failure, *_):
        if self._child.poll() is not None:
            return
        if failure is None:
            self.stop()
        else:
            self._child.kill()
            self._child.wait()

    @property
    def returncode(self):
        return self._child.returncode

    def stop(self):
        """Stops the application, and waits for the child to end; its exit status."""
        self._child.stdin.close()
        self._child.wait(timeout=PATIENCE)
        for reader in self._readers:
            reader.join(PATIENCE)
        self.stderr = "".join(self._errors)
        return self._child.returncode

    def run(self, source, patience=PATIENCE):
        """Runs the source on the UI thread; the value of its last line when that is an expression.

        Each run starts on a frame of its own: what must happen within one frame goes into one run.
        """
        self._requests += 1
        request = self._requests
        try:
            self._child.stdin.write(json.dumps({"id": request, "source": source}) + "\n")
            self._child.stdin.flush()
        except BrokenPipeError:
            raise SessionError(f"could not send {source!r}{self._ending()}") from None
        with self._arrived:
            self._arrived.wait_for(
                lambda: request in self._replies or self._replies_ended, patience
            )
            if request not in self._replies:
                raise SessionError(f"no answer to {source!r}{self._ending()}")
            reply = self._replies.pop(request)
        if "error" in reply:
            raise SessionError(f"{source!r} failed in the window:\n{reply['error']}")
        return reply["value"]

    def frames(self, count=1):
        """Waits until `count` more frames have passed."""
        return self.run(f"await_frames({count})")

    def wait_until(self, expression, patience=PATIENCE):
        """Waits until the expression is true in the window; its last value."""
        return wait_for(lambda: self.run(expression), expression, patience)

    def window(self):
        if self._window is None:
            pid = self._child.pid
            self._window = self.display.xdotool("search", "--sync", "--pid", pid)[0]
        return self._window

    def point_at(self, widget, at=(0.5, 0.5)):
        """Moves the real pointer onto a point of the widget, given as fractions of its size."""
        x, y = self.run(f"screen_point({widget}, {tuple(at)})")
        self.display.xdotool("mousemove", "--window", self.window(), round(x), round(y))

    def point_away(self):
        """Moves the pointer into the window's top left corner, where the tests put nothing."""
        self.display.xdotool("mousemove", "--window", self.window(), 1, 1)

    def click(self, widget, at=(0.5, 0.5), times=1):
        """Clicks the real pointer on the widget, as a player would."""
        self.point_at(widget, at)
        self.display.xdotool("click", "--repeat", times, "--delay", 30, 1)

    def _read_replies(self):
        for line in self._child.stdout:
            reply = json.loads(line)
            with self._arrived:
                self._replies[reply["id"]] = reply
                self._arrived.notify_all()
        with self._arrived:
            self._replies_ended = True
            self._arrived.notify_all()

    def _ending(self):
        if self._child.poll() is None and not self._replies_ended:
            return ""
        self._child.wait(PATIENCE)
        self._readers[1].join(PATIENCE)
        return f": the window's process ended with {self._child.returncode}\n" + "".join(
            self._errors
        )


class GameSession(Session):
    """The game itself in a child process, started as its launcher starts it, and reached as a
    Session is. `env` adds to the child's environment: the stand-in server's addresses, say."""

    def __init__(self, display, home, **env):
        super().__init__(display, home)
        self.command = ["-m", "support.game"]
        self.env = {"SDL_AUDIODRIVER": "dummy", **env}

    @property
    def pid(self):
        return self._child.pid

    def poll(self):
        """The child's exit status once it has ended, else None."""
        return self._child.poll()

    def close(self):
        """Closes the window, as its close button does; the exit status and how many seconds the
        game took to end."""
        closed = time.monotonic()
        self._child.send_signal(signal.SIGTERM)
        self._child.wait(PATIENCE)
        return self._child.returncode, time.monotonic() - closed

    def close_at_once(self):
        """Closes the window, and checks that the game then ends with status 0 within 2 s."""
        status, took = self.close()
        assert (status, took < 2) == (0, True), f"status {status} after {took:.1f} s"

    def memory(self, peak=False):
        """The bytes of memory that the game has resident now, or the most it had so far."""
        field = "VmHWM:" if peak else "VmRSS:"
        status = Path(f"/proc/{self.pid}/status").read_text()
        [line] = [line for line in status.splitlines() if line.startswith(field)]
        return int(line.split()[1]) * 1024

    def log(self):
        """The game's log file, as far as it is written."""
        found = list(Path(self.home).glob("**/quenvalor.log"))
        return found[0].read_text(encoding="utf-8") if found else ""

    def wait_for_table(self):
        """Waits until the table screen is shown, and has slid into its place."""
        self.wait_until(
            "GameScreen.game_app is not None and app.sm.current == 'single_player'"
            " and not app.sm.transition.is_active"
        )
        self.frames(2)
