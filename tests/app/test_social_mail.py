"""Invitations by e-mail: the mailto: addresses, and the way to the mail program on a desktop, on
iOS and on Android. The two phones are small stand-ins for their bridges, in support/mobile."""

import sys
import webbrowser
from pathlib import Path

import pytest

from Quen5Code import socialview
from Quen5Code.socialview import open_mail_client, quote_relaxed, send_email

pytest_plugins = ["support.clients"]

MOBILE = Path(__file__).parents[1] / "support" / "mobile"
BRIDGES = ("jnius", "android", "android.runnable", "pyobjus")


@pytest.fixture
def phone(monkeypatch):
    """The stand-ins of both phones' bridges, fresh for the test."""
    monkeypatch.syspath_prepend(str(MOBILE))
    for name in BRIDGES:
        monkeypatch.delitem(sys.modules, name, raising=False)
    yield
    for name in BRIDGES:
        sys.modules.pop(name, None)


@pytest.fixture
def opened(monkeypatch):
    """The URLs that the web-browser opener was given; it answers with `opened.answer`."""

    class Opener(list):
        answer = True

        def __call__(self, url):
            self.append(url)
            if isinstance(self.answer, Exception):
                raise self.answer
            return self.answer

    opener = Opener()
    monkeypatch.setattr(webbrowser, "open", opener)
    return opener


def on(monkeypatch, platform):
    monkeypatch.setattr(socialview, "PLAT_FORM", platform)


class TestQuoteRelaxed:
    KEPT = " \n!@#$^*()_-+{}[]|:;',./\"<>" + "azAZ09-._~"

    @pytest.mark.parametrize(
        ("text", "safe", "quoted"),
        [
            (KEPT, "/", KEPT),
            ("%&=?\\`\t\r\x7f", "/", "%25%26%3D%3F%5C%60%09%0D%7F"),
            ("a&b=c", "&=", "a&b=c"),
            ("a/b&", "", "a/b%26"),
            ("中", "/", "%E4%B8%AD"),
            ("é", "中é", "%C3%A9"),
            (b"\xff a&", "/", "%FF a%26"),
            ("", "/", ""),
        ],
    )
    def test_only_what_would_change_the_address_is_encoded(self, text, safe, quoted):
        assert quote_relaxed(text, safe) == quoted

    def test_text_takes_its_encoding_and_its_errors(self):
        assert quote_relaxed("é", encoding="latin-1") == "%E9"
        assert quote_relaxed("a中", "/", "ascii", "ignore") == "a"
        with pytest.raises(UnicodeEncodeError):
            quote_relaxed("中", encoding="ascii")
        with pytest.raises(TypeError):
            quote_relaxed(7)


class TestDesktop:
    def test_the_query_keeps_blanks_and_lines_but_not_what_ends_the_address(self, opened):
        assert open_mail_client("ann@example.com", "Play with me", 'One\nTwo #3 "now" & 100%')
        assert opened == [
            "mailto:ann@example.com?subject=Play with me&body=One\nTwo %233 %22now%22 %26 100%25"
        ]

    @pytest.mark.parametrize(
        ("recipient", "address"),
        [
            ("a@b.c?bcc=eve@x.org", "a@b.c%3Fbcc%3Deve@x.org"),
            ("a@b.c&cc=eve@x.org", "a@b.c%26cc%3Deve@x.org"),
            ("Please enter your friend's email", "Please%20enter%20your%20friend%27s%20email"),
            ("", ""),
        ],
    )
    def test_the_recipient_cannot_add_fields(self, opened, recipient, address):
        open_mail_client(recipient, "", "")
        assert opened == [f"mailto:{address}?subject=&body="]

    @pytest.mark.parametrize("platform", ["linux", "win", "macosx", "unknown"])
    def test_every_other_platform_is_a_desktop(self, monkeypatch, opened, game_log, platform):
        on(monkeypatch, platform)
        assert send_email("ann@example.com", "Hi", 42) is True
        assert opened == ["mailto:ann@example.com?subject=Hi&body=42"]
        assert game_log() == [
            "send_email() to ann@example.com ",
            "Detected Desktop platform for sending email",
        ]

    @pytest.mark.parametrize("answer", [False, OSError("no browser")])
    def test_an_opener_that_fails_gives_false_silently(self, monkeypatch, opened, game_log, answer):
        on(monkeypatch, "linux")
        opened.answer = answer
        assert send_email("ann@example.com", "Hi", "") is False
        assert len(game_log()) == 2


class TestIos:
    def test_the_url_is_encoded_in_full_with_blanks_as_percent_20(
        self, monkeypatch, phone, game_log
    ):
        on(monkeypatch, "ios")
        assert send_email("ann+1@example.com", "Invitation from Bo", "Hi!\nGo to a/b+c") is True
        import pyobjus

        assert pyobjus.opened == [
            "mailto:ann%2B1@example.com?subject=Invitation%20from%20Bo"
            "&body=Hi%21%0AGo%20to%20a%2Fb%2Bc"
        ]
        assert game_log() == [
            "send_email() to ann+1@example.com ",
            "Detected iOS platform for sending email",
        ]

    def test_a_failure_is_reported_on_standard_error(self, monkeypatch, phone, capsys, game_log):
        on(monkeypatch, "ios")
        import pyobjus

        pyobjus.refuses = True
        assert send_email("ann@example.com", "Hi", "") is False
        report = capsys.readouterr().err
        assert report.startswith("Traceback")
        assert "in openURL_options_completionHandler_" in report
        assert report.endswith("ObjCException: the application refused the URL\n")

        monkeypatch.setitem(sys.modules, "pyobjus", None)
        assert send_email("ann@example.com", "Hi", "") is False
        assert "import of pyobjus halted" in capsys.readouterr().err
        assert len(game_log()) == 4


class TestAndroid:
    @pytest.fixture
    def device(self, monkeypatch, phone):
        on(monkeypatch, "android")
        import jnius

        return jnius.device

    def send(self, to="a@b.c?bcc=eve@x.org"):
        from android.runnable import posted, run_posted

        # Handed over first: the mail program is looked for later, on Android's UI thread.
        assert send_email(to, "Invitation from Bo", "Hi!") is True
        assert len(posted) == 1
        run_posted()

    def test_a_program_for_mailto_addresses_is_offered_through_the_chooser(self, device):
        from jnius import Intent, String

        device.handles = {"mailto", "message/rfc822"}
        self.send()
        [chooser] = device.started
        assert chooser.action == Intent.ACTION_CHOOSER
        assert chooser.extras[Intent.EXTRA_TITLE] == String("Send email with")
        mail = chooser.extras[Intent.EXTRA_INTENT]
        assert (mail.action, mail.data.text, mail.type) == (
            Intent.ACTION_SENDTO,
            "mailto:a@b.c%3Fbcc%3Deve@x.org",
            None,
        )
        assert mail.extras == {
            Intent.EXTRA_SUBJECT: String("Invitation from Bo"),
            Intent.EXTRA_TEXT: String("Hi!"),
        }

    def test_without_one_a_program_for_messages_takes_the_recipient_as_an_extra(self, device):
        from jnius import Intent, String

        device.handles = {"message/rfc822"}
        self.send("ann@example.com")
        [chooser] = device.started
        mail = chooser.extras[Intent.EXTRA_INTENT]
        assert (mail.action, mail.data, mail.type) == (Intent.ACTION_SEND, None, "message/rfc822")
        assert mail.extras == {
            Intent.EXTRA_EMAIL: [String("ann@example.com")],
            Intent.EXTRA_SUBJECT: String("Invitation from Bo"),
            Intent.EXTRA_TEXT: String("Hi!"),
        }

    def test_without_any_mail_program_nothing_opens(self, device, game_log):
        self.send()
        assert device.started == []
        assert game_log()[-1] == "No email app found on Android device"

    def test_without_the_bridge_the_call_fails(self, monkeypatch, game_log):
        on(monkeypatch, "android")
        monkeypatch.setitem(sys.modules, "jnius", None)
        assert send_email("ann@example.com", "Hi", "") is False
        assert game_log() == [
            "send_email() to ann@example.com ",
            "Detected Android platform for sending email",
            "Android send failed: import of jnius halted; None in sys.modules",
        ]
