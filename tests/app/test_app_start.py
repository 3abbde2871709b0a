"""The start of the game and its end: the settings of the environment, the network's answers on
the splash screen and the table, the install record and the ping, and a close at any moment."""

import json
import signal
import subprocess
import time
import uuid

import pytest

from support.driver import PYTHON, GameSession, environment, run_python, wait_for
from support.server import HANG, Server

GOODBYE = ["==== Bye! See you next time! ====", "==== Marlowin has exited. ===="]


def data_dir(home):
    return home / ".local" / "share" / "quenvalor"


@pytest.mark.parametrize(
    ("variable", "value"),
    [
        ("QUENVALOR_SITE_URL", "http://quenvalor.example"),  # Plain http off loopback.
        ("QUENVALOR_SITE_URL", "ftp://127.0.0.1"),
        ("QUENVALOR_SITE_URL", "https://"),
        ("QUENVALOR_SITE_URL", "https://user@quenvalor.example"),
        ("QUENVALOR_PROBE_ADDRESS", "127.0.0.1"),
        ("QUENVALOR_PROBE_ADDRESS", "127.0.0.1:99999"),
        ("QUENVALOR_PROBE_ADDRESS", ":53"),
    ],
)
def test_a_malformed_setting_stops_the_start_with_one_line(tmp_path, variable, value):
    done = subprocess.run(
        [PYTHON, "-m", "Quen5Code"],
        env=environment(tmp_path, **{variable: value}),
        capture_output=True,
        text=True,
        timeout=30,
        check=False,
    )
    assert done.returncode != 0
    assert done.stderr.splitlines() == [
        f"quenvalor: {variable}={value} is malformed: "
        + done.stderr.split("is malformed: ")[1].strip()
    ]


def test_offline_the_splash_and_the_table_say_so_and_the_record_is_made(display, tmp_path):
    with GameSession(display, tmp_path) as game:
        assert game.run("app.splash_screen.children[0].children[0].children[0].text") == (
            "No internet connection. \nPlay in offline mode."
        )
        game.wait_for_table()
        assert game.run("GameScreen.game_app.root.message_label.text") == "No internet connection."
        meta = game.run("app.install_meta")
    stored = json.loads((data_dir(tmp_path) / "install_meta.json").read_text())
    assert stored == meta
    assert list(stored) == ["install_id", "first_seen", "app_version", "platform"]
    assert str(uuid.UUID(stored["install_id"])) == stored["install_id"]
    assert stored["platform"] == "linux"


def test_online_the_version_on_offer_and_the_ping(display, tmp_path):
    with Server() as server:
        server.world.version = "9.9.9"
        with GameSession(display, tmp_path, **server.env) as game:
            game.wait_for_table()
            assert game.run("GameScreen.game_app.root.message_label.text") == (
                "Current version 1.0.0. A new version 9.9.9 is available, download at the website."
            )
            assert game.run("app.splash_screen.children[0].children[0].children[0].text") == (
                "Internet is connected, loading the game..."
            )
            meta = game.run("app.install_meta")
        wait_for(lambda: server.calls_to("/api/ping/"), "the ping")
        assert server.calls_to("/api/ping/")[0].json == meta


@pytest.mark.parametrize("stored", ["[1, 2]", "not json", '{"install_id": ""}'])
def test_an_install_record_that_is_no_object_or_has_no_id_is_replaced(display, tmp_path, stored):
    data_dir(tmp_path).mkdir(parents=True)
    (data_dir(tmp_path) / "install_meta.json").write_text(stored)
    code = "from Quen5Code import quenvalor; print(quenvalor.load_or_create_install_meta())"
    done = run_python(code, tmp_path, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
    assert done.returncode == 0, done.stderr
    record = json.loads((data_dir(tmp_path) / "install_meta.json").read_text())
    assert uuid.UUID(record["install_id"])


def test_an_install_record_that_cannot_be_written_is_logged_and_the_start_goes_on(
    display, tmp_path
):
    # A folder where the file should be: neither read nor replaced.
    (data_dir(tmp_path) / "install_meta.json").mkdir(parents=True)
    with GameSession(display, tmp_path) as game:
        game.wait_for_table()
        assert uuid.UUID(game.run("app.install_meta['install_id']"))
    assert "Could not write the install record" in game.log()


def test_a_record_left_as_it_was_is_not_written_again(display, tmp_path):
    code = "from Quen5Code import quenvalor; quenvalor.load_or_create_install_meta()"
    first = run_python(code, tmp_path, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
    assert first.returncode == 0, first.stderr
    path = data_dir(tmp_path) / "install_meta.json"
    before = path.stat().st_mtime_ns, path.read_text()
    run_python(code, tmp_path, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
    assert (path.stat().st_mtime_ns, path.read_text()) == before
    assert not path.with_name("install_meta.json.tmp").exists()


# After the window appears: while the probe and the pause run, while the version request hangs,
# while the table is built and after.
@pytest.mark.parametrize("moment", [0, 0.3, 0.8, 1.2, 2.0, 4.0])
def test_closing_the_window_at_any_moment_ends_cleanly_and_soon(display, tmp_path, moment):
    with Server() as server:
        server.fail(HANG)
        child = subprocess.Popen(
            [PYTHON, "-m", "Quen5Code"],
            env=environment(tmp_path, DISPLAY=display.name, SDL_AUDIODRIVER="dummy", **server.env),
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=True,
        )
        display.xdotool("search", "--sync", "--pid", child.pid)
        time.sleep(moment)
        closed = time.monotonic()
        # What SDL makes of the window's close button too.
        child.send_signal(signal.SIGTERM)
        out, err = child.communicate(timeout=30)
        took = time.monotonic() - closed
    assert (child.returncode, err, out) == (0, "", "")
    assert took < 2
    log = next(tmp_path.glob("**/quenvalor.log")).read_text(encoding="utf-8").splitlines()
    messages = [line.split(" | ")[-1] for line in log]
    assert [message for message in messages if message in GOODBYE] == GOODBYE
