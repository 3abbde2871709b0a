"""The save directory, its pickled files and the log file, through the built module."""

import json
import os
import pickle
import random
import re
import signal
import subprocess
import time
from pathlib import Path

import pytest

from Quen5Code import localvault
from support.driver import PYTHON, environment, run_python

# A child that takes the platform's name and the running application from its arguments, and
# prints what the code after it computes as JSON.
CHILD = """
import json, logging, pathlib, sys
from types import SimpleNamespace
from Quen5Code import layoutprep
layoutprep.apply()
import kivy.app, kivy.utils
platform, app_dir = sys.argv[1:3]
kivy.utils.platform = platform
if app_dir != "-":
    kivy.app.App._running_app = SimpleNamespace(user_data_dir=app_dir)
if "--no-platformdirs" in sys.argv:
    sys.modules["platformdirs"] = None
from Quen5Code import localvault as lv
"""


def in_child(home, code, platform="linux", app_dir="-", *flags, cwd=None, **env):
    done = run_python(CHILD + code, home, platform, app_dir, *flags, cwd=cwd, **env)
    assert done.returncode == 0, done.stderr
    assert done.stderr == ""
    return json.loads(done.stdout)


WHERE = "print(json.dumps(str(lv.user_base_dir())))"


@pytest.mark.parametrize(
    ("platform", "app_dir", "flags", "env", "expected"),
    [
        ("linux", "-", [], {}, "{home}/.local/share/quenvalor"),
        ("linux", "-", [], {"XDG_DATA_HOME": "{home}/data"}, "{home}/data/quenvalor"),
        ("win", "-", ["--no-platformdirs"], {}, "{home}/.quenvalor"),
        ("macosx", "-", ["--no-platformdirs"], {"HOME": None}, ".quenvalor"),
        ("android", "-", [], {"ANDROID_PRIVATE": "{home}/private"}, "{home}/private/.quenvalor"),
        ("android", "-", [], {"ANDROID_PRIVATE": ""}, "{home}/.quenvalor"),
        ("android", "-", [], {}, "{home}/.quenvalor"),
        ("ios", "{home}/app", [], {}, "{home}/app"),
        ("ios", "", [], {}, "{home}/Library/Application Support/quenvalor"),
        ("ios", "-", [], {}, "{home}/Library/Application Support/quenvalor"),
        ("IOS", "-", ["--no-platformdirs"], {}, "{home}/.quenvalor"),
        (
            "Android",
            "-",
            [],
            {"ANDROID_PRIVATE": "{home}/private"},
            "{home}/.local/share/quenvalor",
        ),
    ],
)
def test_the_save_directory_follows_the_platform(tmp_path, platform, app_dir, flags, env, expected):
    env = {name: value and value.format(home=tmp_path) for name, value in env.items()}
    app_dir = app_dir.format(home=tmp_path)
    found = in_child(tmp_path, WHERE, platform, app_dir, *flags, cwd=tmp_path, **env)
    assert found == expected.format(home=tmp_path)
    assert list(tmp_path.iterdir()) == [], "finding the directory created something"


def test_the_first_directory_is_kept_even_when_it_cannot_be_made(tmp_path):
    (tmp_path / "blocked").write_text("a file where the folder would go")
    found = in_child(
        tmp_path,
        """
import os
os.environ["HOME"] = sys.argv[3]
try:
    lv.ensure_dir()
    first = "made"
except OSError as error:
    first = type(error).__name__
again = str(lv.ensure_dir())
os.environ["HOME"] = sys.argv[4]
print(json.dumps({
    "first": first,
    "again": again,
    "computed afresh": str(lv.user_base_dir()),
    "files": [str(f()) for f in (lv.params_path, lv.game_state_path, lv.log_file_path,
                                 lv.meta_data_path)],
}))
""",
        "android",
        "-",
        tmp_path / "blocked",
        tmp_path / "elsewhere",
    )
    blocked = f"{tmp_path}/blocked/.quenvalor"
    assert found == {
        "first": "NotADirectoryError",
        "again": blocked,
        "computed afresh": f"{tmp_path}/elsewhere/.quenvalor",
        "files": [
            f"{blocked}/{name}"
            for name in ("params.pkl", "game_state_save.pkl", "quenvalor.log", "install_meta.json")
        ],
    }


def test_a_deleted_directory_is_made_again_by_the_next_save(tmp_path):
    found = in_child(
        tmp_path,
        """
import shutil
made = lv.ensure_dir().is_dir()
shutil.rmtree(lv.ensure_dir())
gone = lv.params_path().parent.exists()
lv.save_params({"language": "CHN"})
print(json.dumps([made, gone, lv.load_params(), lv.load_game_state("none saved")]))
""",
    )
    assert found == [True, False, {"language": "CHN"}, "none saved"]


def test_the_saved_rounds_are_read_up_to_their_bounds_and_as_none_beyond(tmp_path):
    found = in_child(
        tmp_path,
        """
import pickle
def padded(size):
    length = size - 64
    while len(pickle.dumps(["x" * length])) < size:
        length += 1
    return pickle.dumps(["x" * length])
read = []
for path, load, most in (
    (lv.game_state_path(), lv.load_game_state, 64 * 1024),
    (lv.unsettled_states_path(), lv.load_unsettled_states, 512 * 1024),
):
    for size in (most, most + 1):
        data = padded(size)
        path.write_bytes(data)
        read.append([len(data), load("beyond") == "beyond"])
print(json.dumps(read))
""",
    )
    assert found == [[65_536, False], [65_537, True], [524_288, False], [524_289, True]]


RECORD = {
    "language": "ENG",
    "avatar_files": ["avatar_1.png"] * 4,
    "music_on": True,
    "hands": [[("7", "♠"), ("BJ", "BJ")], []],
    "total_attack_score": 2**40,
    "ratio": 0.5,
    "folder": Path("/tmp/cards"),
    "missing": None,
}


def test_a_saved_record_reads_back_whole(tmp_path):
    path = tmp_path / "deep" / "params.pkl"
    localvault.save_pickle(RECORD, path)
    assert path.read_bytes() == pickle.dumps(RECORD, protocol=pickle.HIGHEST_PROTOCOL)
    assert localvault.load_pickle(path) == RECORD
    assert localvault.load_pickle(path, "default") == RECORD
    localvault.save_pickle(None, path)
    assert localvault.load_pickle(path, "default") is None
    assert [file.name for file in path.parent.iterdir()] == ["params.pkl"]


class Hostile:
    def __init__(self, marker):
        self.marker = marker

    def __reduce__(self):
        return (os.system, (f"touch {self.marker}",))


def text(value):
    """A pickle's short text."""
    encoded = str(value).encode()
    return b"\x8c" + bytes([len(encoded)]) + encoded


def global_(module, name):
    return text(module) + text(name) + b"\x93"


def hostile_pickles(marker):
    """Pickles that, read by a plain unpickler, would create the marker."""
    call = b"\x85R"  # a tuple of the one argument, then the call
    return [
        pickle.dumps(Hostile(marker)),
        pickle.dumps({"language": "ENG", "avatar_files": [Hostile(marker)]}, protocol=5),
        b"cos\nsystem\n(S'touch " + str(marker).encode() + b"'\ntR.",
        b"\x80\x04"
        + global_("builtins", "exec")
        + text(f"open({str(marker)!r}, 'w')")
        + call
        + b".",
        # A path is allowed, but nothing that it can do.
        b"\x80\x04"
        + global_("pathlib", "PosixPath.touch")
        + global_("pathlib", "PosixPath")
        + text(marker)
        + call
        + call
        + b".",
    ]


@pytest.mark.parametrize(
    "damage",
    [
        "missing",
        "empty",
        "folder",
        "truncated",
        "random",
        "not a pickle",
        "memo index far out of range",
        "hostile",
    ],
)
def test_a_damaged_file_reads_as_the_default_and_runs_nothing(tmp_path, damage):
    marker = tmp_path / "ran"
    path = tmp_path / "params.pkl"
    whole = pickle.dumps(RECORD, protocol=pickle.HIGHEST_PROTOCOL)
    rng = random.Random(damage)
    contents = {
        "missing": [],
        "empty": [b""],
        "truncated": [whole[:cut] for cut in range(len(whole))],
        "random": [rng.randbytes(rng.randrange(1, 200)) for _ in range(200)],
        "not a pickle": [b"params", b"{'language': 'ENG'}", b"\x80\x09N."],
        # A plain unpickler sizes its memo by the index, and fills gigabytes for these bytes.
        "memo index far out of range": [b"\x80\x05Nr" + (2**27).to_bytes(4, "little") + b"."],
        "hostile": hostile_pickles(marker),
    }.get(damage)
    if damage == "folder":
        path.mkdir()
        contents = [None]
    default = object()
    for content in contents or [None]:
        if content is not None:
            path.write_bytes(content)
        assert localvault.load_pickle(path, default) is default, content
    assert localvault.load_pickle(path) is None
    assert not marker.exists()


def test_only_a_path_object_is_read(tmp_path):
    path = tmp_path / "params.pkl"
    localvault.save_pickle(RECORD, path)
    assert localvault.load_pickle(str(path), "default") == "default"


@pytest.mark.parametrize("data", ["text", None, bytearray(b"bytes"), 7])
def test_the_atomic_write_takes_only_bytes(tmp_path, data):
    target = tmp_path / "new" / "file.bin"
    with pytest.raises(TypeError):
        localvault._atomic_write_bytes(target, data)
    assert not target.parent.exists()


def test_a_failed_write_keeps_the_old_file_and_leaves_its_temporary_file(tmp_path):
    target = tmp_path / "params.pkl"
    target.mkdir()  # os.replace cannot put a file over a folder.
    (target / "old").write_text("kept")
    with pytest.raises(IsADirectoryError):
        localvault.save_pickle(RECORD, target)
    left = [path for path in tmp_path.iterdir() if path != target]
    assert [re.fullmatch(r"tmp\w{8}", path.name) is not None for path in left] == [True]
    assert left[0].read_bytes() == pickle.dumps(RECORD, protocol=pickle.HIGHEST_PROTOCOL)
    assert (target / "old").read_text() == "kept"


def test_an_unpicklable_value_touches_nothing(tmp_path):
    with pytest.raises((TypeError, pickle.PicklingError, AttributeError)):
        localvault.save_pickle({"handler": lambda: None}, tmp_path / "sub" / "params.pkl")
    assert list(tmp_path.iterdir()) == []


SAVER = """
import sys
from pathlib import Path
from Quen5Code import localvault
path, size = Path(sys.argv[1]), int(sys.argv[2])
generation = 0
while True:
    generation += 1
    body = bytes([generation % 256]) * size
    localvault.save_pickle({"generation": generation, "body": body}, path)
    print(generation, flush=True)
"""


def test_a_save_killed_at_any_moment_leaves_one_whole_value(tmp_path):
    path = tmp_path / "game_state_save.pkl"
    size = 4_000_000
    rng = random.Random(5)
    cut_short = 0
    for _ in range(12):
        saver = subprocess.Popen(
            [PYTHON, "-c", SAVER, str(path), str(size)],
            env=environment(tmp_path),
            stdout=subprocess.PIPE,
            text=True,
        )
        assert saver.stdout.readline() == "1\n"
        time.sleep(rng.uniform(0, 0.3))  # The random moment of the kill.
        os.kill(saver.pid, signal.SIGKILL)
        saver.wait()
        saver.stdout.close()

        value = localvault.load_pickle(path, "unreadable")
        assert value != "unreadable"
        assert value["body"] == bytes([value["generation"] % 256]) * size
        # A temporary file left behind shows that the kill came in the middle of a save.
        for file in tmp_path.glob("tmp*"):
            cut_short += 1
            file.unlink()
    assert cut_short > 0


@pytest.mark.parametrize(
    ("given", "root", "expected"),
    [
        ("https://quenvalor.example/a.png", "/tmp", "https://quenvalor.example/a.png"),
        ("http", "/tmp", "http"),
        ("avatars/avatar_1.png", "/tmp", "avatars/avatar_1.png"),
        ("{root}/avatars/../avatars/avatar_1.png", "{root}", "avatars/avatar_1.png"),
        ("{root}/avatars/avatar_1.png", Path, "avatars/avatar_1.png"),
        ("/etc/passwd", "{root}", ValueError),
        (None, "/tmp", TypeError),
        (Path("/tmp/a"), "/tmp", TypeError),
    ],
)
def test_a_path_becomes_a_key(tmp_path, given, root, expected):
    root = tmp_path if root is Path else root.format(root=tmp_path)
    if isinstance(given, str):
        given = given.format(root=tmp_path)
    if isinstance(expected, type):
        with pytest.raises(expected):
            localvault.to_relative_key(given, root)
    else:
        assert localvault.to_relative_key(given, root) == expected


LOG_LINE = re.compile(
    r"(?P<time>\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) \| (?P<level>[A-Z]+) \| (?P<name>[\w.]+) \| "
    r"(?P<file>[\w.<>]+):(?P<line>\d+) \| (?P<message>.*)"
)


def test_the_log_file_gets_records_of_info_and_above_in_its_format(tmp_path):
    done = in_child(
        tmp_path,
        """
lv.setup_file_logging()
logging.getLogger("quenvalor").debug("not written")
logging.getLogger("quenvalor").info("a line")
logging.getLogger().error("an error")
print(json.dumps([str(lv.log_file_path()), logging.getLogger().level]))
""",
    )
    log_path, level = done
    assert level == 20
    records = [LOG_LINE.fullmatch(line) for line in Path(log_path).read_text().splitlines()]
    assert all(records)
    assert [(r["level"], r["name"], r["file"], r["message"]) for r in records] == [
        ("INFO", "root", "localvault.cpp", f"Quenvalor: logging initialized -> {log_path}"),
        ("INFO", "quenvalor", "<string>", "a line"),
        ("ERROR", "root", "<string>", "an error"),
    ]
    assert int(records[0]["line"]) > 0


def test_the_log_path_is_relative_without_a_home(tmp_path):
    in_child(
        tmp_path,
        "lv.setup_file_logging(); print(1)",
        "macosx",
        "-",
        "--no-platformdirs",
        cwd=tmp_path,
        HOME=None,
    )
    first = (tmp_path / ".quenvalor" / "quenvalor.log").read_text().splitlines()[0]
    assert first.endswith("| Quenvalor: logging initialized -> .quenvalor/quenvalor.log")


# What a line reader, a terminal or a bidi display could take for a break, an erase, a move or a
# turn of direction, and a lone surrogate, with what the log writes for each.
UNSAFE_IN_LOG = [
    *range(0x09),
    *range(0x0A, 0x20),
    *range(0x7F, 0xA0),
    0x061C,
    0x200E,
    0x200F,
    *range(0x2028, 0x202F),
    *range(0x2066, 0x206A),
    0xDC80,
]


def escape(code):
    named = {0x0A: "\\n", 0x0D: "\\r"}
    return named.get(code) or (f"\\x{code:02x}" if code < 0x100 else f"\\u{code:04x}")


def test_a_record_is_cut_and_its_message_kept_on_one_line_but_a_traceback_keeps_its_lines(
    tmp_path,
):
    found = in_child(
        tmp_path,
        f"""
import logging
lv.setup_file_logging()
log = logging.getLogger("urllib3")
log.warning("a header line: %s", "h" * 6_000_000)
log.warning("Failed\\n2031-01-01 00:00:00 | INFO | root | x.py:1 | Logged in.\\r\\nend")
log.warning("%s", "".join(map(chr, {UNSAFE_IN_LOG!r})) + "\\x1b[2Ka\\tb")
try:
    raise ValueError("broken")
except ValueError:
    log.exception("It broke")
print(json.dumps(lv.log_file_path().read_bytes().decode("utf-8").split("\\n")))
""",
    )
    initialized, long, forged, unsafe, broke, *traceback, end = found
    assert "logging initialized" in initialized
    assert len(long) == 4001
    assert long.endswith("h…")
    assert forged.endswith(
        "| Failed\\n2031-01-01 00:00:00 | INFO | root | x.py:1 | Logged in.\\r\\nend"
    )
    assert unsafe.endswith("| " + "".join(map(escape, UNSAFE_IN_LOG)) + "\\x1b[2Ka\tb")
    assert broke.endswith("| It broke")
    assert traceback[0] == "Traceback (most recent call last):"
    assert (traceback[-1], end) == ("ValueError: broken", "")


def test_the_log_rolls_over_at_a_million_bytes_into_one_backup(tmp_path):
    found = in_child(
        tmp_path,
        """
import logging.handlers
lv.setup_file_logging()
log = logging.getLogger("quenvalor")
path = lv.log_file_path()
backup = path.with_name(path.name + ".1")
(handler,) = logging.getLogger().handlers

def emit(message):
    log.info(message)

def length(message):
    line = emit.__code__.co_firstlineno + 1
    record = log.makeRecord("quenvalor", logging.INFO, "<string>", line, message, (), None)
    return len(handler.format(record)) + 1

def sizes():
    return [path.stat().st_size, backup.stat().st_size if backup.exists() else None]

def fill_to(reach):
    while path.stat().st_size < 997_000:  # So that the record that reaches the mark is not cut.
        emit("x" * 1000)
    before = path.stat().st_size
    emit("y" * (reach - before - length("")))
    return [before, *sizes()]

steps = [fill_to(999_999)]
emit("z")
steps.append([999_999, *sizes(), length("z")])
steps.append(fill_to(1_000_000))
print(json.dumps({"steps": steps, "files": sorted(p.name for p in path.parent.iterdir()),
                  "handler": type(handler).__name__}))
""",
    )
    assert found["handler"] == "RotatingFileHandler"
    assert found["files"] == ["quenvalor.log", "quenvalor.log.1"]
    steps = found["steps"]
    (_, current, backup), (_, after_z, first_backup, z_line), (before, last, last_backup) = steps
    assert (current, backup) == (999_999, None)
    assert (after_z, first_backup) == (z_line, 999_999)
    # The record that would reach a million bytes begins the new file, and the older backup goes.
    assert (last, last_backup) == (1_000_000 - before, before)
