"""The account-deletion client, which posts once with the token it was made with."""

import pytest

from Quen5Code.services.accountdesk import AccountDesk
from support.server import HANG, Answer, answer, redirect

pytest_plugins = ["support.clients"]


def test_the_account_is_deleted_with_the_token_of_the_dashboard(server, keeper, desk, logged_in):
    assert desk.status is None
    assert desk.cancel_account() == desk.status == "Account deleted."
    assert logged_in not in server.world.accounts.values()
    [call] = server.calls
    assert (call.method, call.path, call.json) == ("POST", "/api/account/cancel/", None)
    assert call.headers["Authorization"] == f"Bearer {keeper.access_token}"
    assert call.headers["Content-Type"] == "application/json"


def test_the_address_is_taken_as_it_is_and_extra_arguments_are_ignored(server, keeper, logged_in):
    desk = AccountDesk(server.api_url + "/", keeper.access_token, platform="linux")
    desk.cancel_account()
    assert server.calls[0].path == "/api//account/cancel/"


@pytest.mark.parametrize(
    ("reply", "status"),
    [
        (redirect("/version/"), "Account deleted."),
        (answer({"ok": True}, 202), "Account deleted."),
        (Answer(401, ""), "Error cancel failed: "),
        (answer({"message": "Try later."}, 503), 'Error cancel failed: {"message": "Try later."}'),
    ],
)
def test_any_status_below_400_is_a_deletion(server, desk, game_log, reply, status):
    server.fail(reply, "/api/account/cancel/")
    assert desk.cancel_account() == status
    assert game_log() == ([] if status == "Account deleted." else [status])


def test_the_second_try_keeps_the_second_outcome(server, desk):
    desk.cancel_account()
    assert desk.cancel_account().startswith('Error cancel failed: {"message":"Not logged in."}')
    assert desk.status.startswith("Error cancel failed: ")
    assert len(server.calls) == 2


@pytest.mark.parametrize("fault", ["down", HANG])
def test_a_request_that_fails_says_why(server, desk, game_log, fault):
    server.down() if fault == "down" else server.fail(fault)
    status = desk.cancel_account()
    assert status.startswith("Error cancel: ")
    assert ("Connection refused" if fault == "down" else "timed out") in status
    assert game_log() == [status]
