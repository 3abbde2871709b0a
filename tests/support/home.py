"""The game's own files in a test's home, and the sound that SDL writes there.

save_settings(home, language="CHN")             # before the game starts
with GameSession(display, home, **with_sound(home)) as game: ...
stored_settings(home)["language"]               # what the game saved
loudest(home)                                   # what it played
"""

import array
import pickle
from pathlib import Path

from .driver import run_python


def save_settings(home, **settings):
    """Saves the settings as the game saves them."""
    code = "import sys; from Quen5Code import localvault; localvault.save_params(eval(sys.argv[1]))"
    done = run_python(code, home, repr(settings))
    assert done.returncode == 0, done.stderr


def stored_settings(home):
    return pickle.loads(next(Path(home).glob("**/params.pkl")).read_bytes())


def with_sound(home):
    """The environment for a sound device that writes its samples into the home."""
    return {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(Path(home) / "audio.raw")}


def loudest(home):
    """The loudest sample written so far, 0 for silence."""
    data = (Path(home) / "audio.raw").read_bytes()
    return max(map(abs, array.array("h", data[: len(data) // 2 * 2])), default=0)
