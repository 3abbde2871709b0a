"""The language button in the middle of a round, in the real window: every caption of the table,
the seats' names, titles and marks and the round's prompt switch to Chinese, the setting is kept
and the server client follows; and a second press brings every one of them back."""

import json

from support.account import Player
from support.driver import ROOT, Display, GameSession
from support.home import stored_settings
from support.table import HELPERS, computer_host_deck

LOCALES = ROOT / "Quen5Code/assets/locales"
ENGLISH = json.loads((LOCALES / "language_eng.json").read_text("utf-8"))
CHINESE = json.loads((LOCALES / "language_chn.json").read_text("utf-8"))
TRANSLATIONS = json.loads((LOCALES / "language.json").read_text("utf-8"))

# Everything on the table that the language decides.
SHOWN = """{
    'captions': [w.text for w in root.translatable_widgets],
    'names': [label.text for label in root.player_name_label],
    'titles': [label.text for label in root.player_title_label],
    'marks': [label.text for label in root.player_host_label],
    'message': root.message_label.text,
}"""


def in_chinese(shown):
    """What the table shows once it speaks Chinese."""
    marks = {ENGLISH["player_host_text"]: CHINESE["player_host_text"]}
    return {
        "captions": [TRANSLATIONS[caption] for caption in shown["captions"]],
        "names": [shown["names"][0]] + [CHINESE["player_name_text"] + str(n) for n in (1, 2, 3)],
        "titles": [CHINESE["player_level_titles"][0], "", "", ""],
        "marks": [marks.get(mark, mark) for mark in shown["marks"]],
        "message": CHINESE["play_message_0"],
    }


def test_a_switch_in_mid_round_changes_every_caption_and_a_second_brings_them_back(tmp_path):
    with Display() as display, GameSession(display, tmp_path) as game:
        player = Player(game)
        player.open_table()
        game.run(HELPERS)
        # Slow enough that the human's turn outlasts both presses.
        game.run(f"quenvalor._set_time_scale(0.4); quenvalor._stack_deck({computer_host_deck()!r})")
        player.press("root.new_button")
        game.wait_until(f"root.message_label.text == {ENGLISH['play_message_0']!r}", patience=60)
        english = game.run(SHOWN)
        assert ENGLISH["player_host_text"] in english["marks"]

        player.press("root.language_button")
        game.wait_until("root.language_button.text == 'English'")
        chinese = game.run(SHOWN)
        assert game.run("app.title") == CHINESE["window_title"]
        assert game.run("root.title_value_label.text") == CHINESE["player_level_titles"][0]
        assert stored_settings(tmp_path)["language"] == "CHN"
        # The game server's messages follow too.
        assert game.run("quenvalor.api_client.language") == "zh-hans"

        player.press_until("root.language_button", "root.language_button.text == '中文'")
        back = game.run(SHOWN)
        assert game.run("app.title") == ENGLISH["window_title"]
        assert game.run("quenvalor.api_client.language") == "en"
        assert game.stop() == 0
    assert chinese == in_chinese(english)
    assert back == english
    assert stored_settings(tmp_path)["language"] == "ENG"
