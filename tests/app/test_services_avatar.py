"""The avatar upload, which goes to the server on its own road with a picture made ready in
memory, and the feedback, which is judged by its reply's "ok"."""

import io

import pytest
from PIL import Image

from Quen5Code.services.serverlink import ONE_MB
from support.server import ERROR_PAGE, HANG, NOT_JSON, WRONG_SHAPE, answer

pytest_plugins = ["support.clients"]


def picture(path, size, mode="RGB", file_size=None, format="PNG"):
    """A picture file, padded after its end to `file_size` bytes; readers ignore the padding."""
    Image.new(mode, size, "teal").save(path, format)
    if file_size:
        with open(path, "ab") as file:
            file.write(b"\0" * (file_size - path.stat().st_size))
    return str(path)


def uploaded(account):
    return Image.open(io.BytesIO(account.picture))


class TestUpload:
    @pytest.mark.parametrize(
        ("size", "file_size", "sent"),
        [
            ((2000, 1000), ONE_MB, (2000, 1000)),
            ((2000, 1000), ONE_MB + 1, (512, 256)),
            ((300, 200), ONE_MB + 1, (300, 200)),
            ((600, 900), None, (600, 900)),
        ],
    )
    def test_only_a_large_file_is_shrunk(self, tmp_path, link, logged_in, size, file_size, sent):
        path = picture(tmp_path / "me.png", size, file_size=file_size)
        assert link.upload_avatar(path) == {"message": "Avatar uploaded successfully.", "error": ""}
        assert uploaded(logged_in).size == sent

    def test_any_picture_goes_as_an_rgba_png(self, tmp_path, server, keeper, link, logged_in):
        path = picture(tmp_path / "holiday.jpeg", (64, 48), format="JPEG")
        link.language = "zh-hans"
        assert link.upload_avatar(file_path=path) == {"message": "头像上传成功", "error": ""}
        assert (uploaded(logged_in).format, uploaded(logged_in).mode) == ("PNG", "RGBA")
        [call] = server.calls
        assert "Accept-Language" not in call.headers
        assert call.headers["Authorization"] == f"Bearer {keeper.access_token}"

    def test_an_expired_token_is_sent_as_it_is(self, tmp_path, server, keeper, link, ann):
        keeper.save_tokens(*server.world.issue_tokens(ann, lifetime=-60))
        result = link.upload_avatar(picture(tmp_path / "me.png", (8, 8)))
        assert result == {"message": "", "error": "Avatar upload failed."}
        assert [call.path for call in server.calls] == ["/api/me/avatar/"]

    @pytest.mark.parametrize(
        ("language", "no_token", "no_file"),
        [
            ("en", "Authentication required, please log in first.", "No file selected"),
            ("zh-hans", "需要身份验证， 请先登录。", "请选择一个文件"),
            ("ENG", "Authentication required, please log in first.", "No file selected"),
        ],
    )
    def test_nothing_is_sent_without_a_token_or_a_file(
        self, server, keeper, link, ann, language, no_token, no_file
    ):
        link.language = language
        assert link.upload_avatar("") == {"message": "", "error": no_token}
        keeper.save_tokens(*server.world.issue_tokens(ann))
        assert link.upload_avatar() == {"message": "", "error": no_file}
        assert server.calls == []

    @pytest.mark.parametrize("content", [None, b"not a picture", b"\x89PNG\r\n\x1a\n broken"])
    def test_a_file_that_is_no_picture_is_said_so(self, tmp_path, server, link, logged_in, content):
        path = tmp_path / "me.png"
        if content is not None:
            path.write_bytes(content)
        result = link.upload_avatar(str(path))
        assert result == {"message": "", "error": "This file cannot be read as a picture."}
        assert server.calls == []

    def test_a_refusal_is_logged_with_its_status_and_body(
        self, tmp_path, server, link, logged_in, game_log
    ):
        server.fail(answer({"avatar": "x"}, 201))
        result = link.upload_avatar(picture(tmp_path / "me.png", (8, 8)))
        assert result == {"message": "", "error": "Avatar upload failed."}
        assert game_log() == ['Upload failed: 201 {"avatar": "x"}']

    @pytest.mark.parametrize("fault", ["down", HANG])
    def test_a_failed_upload_has_its_own_text(
        self, tmp_path, server, link, logged_in, fault, game_log
    ):
        server.down() if fault == "down" else server.fail(fault)
        result = link.upload_avatar(picture(tmp_path / "me.png", (8, 8)))
        assert result == {"message": "", "error": "Unexpected error during upload"}
        [message] = game_log()
        assert message.startswith("Exception during avatar upload: ")


class TestFeedback:
    @pytest.mark.parametrize("language", [None, ""])
    def test_feedback_goes_in_english_without_a_language(self, server, link, logged_in, language):
        result = link.send_feedback(language, "Bug", "The cards overlap.", "1.0", "linux")
        assert result == {"message": "Thank you for your feedback.", "error": ""}
        assert list(server.calls[0].json.items()) == [
            ("language", "en"),
            ("subject", "Bug"),
            ("message", "The cards overlap."),
            ("app_ver", "1.0"),
            ("platform", "linux"),
        ]

    @pytest.mark.parametrize(
        ("reply", "result"),
        [
            (answer({"ok": True}), ("Feedback submitted.", "")),
            (answer({"ok": True}, 500), ("Feedback submitted.", "")),
            (answer({"ok": 1, "message": "Thanks!"}), ("Thanks!", "")),
            (answer({"ok": "true"}), ("", "Submission failed.")),
            (answer({"ok": False, "error": "Too long."}, 400), ("", "Too long.")),
            (ERROR_PAGE, ("", "Submission failed.")),
            (NOT_JSON, ("", "Submission failed.")),
            (WRONG_SHAPE, ("", "Submission failed.")),
        ],
    )
    def test_the_reply_is_judged_by_its_ok(self, server, link, logged_in, reply, result):
        server.fail(reply)
        assert link.send_feedback("en", "Hi", "Hello") == {"message": result[0], "error": result[1]}

    def test_offline_feedback_fails_without_the_offline_text(self, server, link):
        assert link.send_feedback("en", "Hi", "Hello") == {
            "message": "",
            "error": "Submission failed.",
        }
        assert server.calls == []
