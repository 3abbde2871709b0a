"""Every call that the game's server clients make, each as it is made of a namespace `c` that
holds the clients: `link`, `keeper`, `sync`, `desk`, the player `ann` and a `picture` to upload;
and, for each call, what shows that it went through."""

from .server import PASSWORD

CALLS = {
    "login": lambda c: c.link.login(c.ann.email, PASSWORD),
    "register": lambda c: c.link.register("cy@example.com", "pw", nickname="Cy"),
    "logout": lambda c: c.link.logout(),
    "get_game_params": lambda c: c.link.get_game_params(),
    "get_data_profile": lambda c: c.link.get_data_profile(),
    "update_profile_settings": lambda c: c.link.update_profile_settings("en"),
    "update_game_progress": lambda c: c.link.update_game_progress({}),
    "get_game_state": lambda c: c.link.get_game_state(),
    "update_game_state": lambda c: c.link.update_game_state("id", 0, 0),
    "upload_avatar": lambda c: c.link.upload_avatar(c.picture),
    "send_feedback": lambda c: c.link.send_feedback("en", "Hi", "Hello"),
    "list_friends": lambda c: c.sync.list_friends(),
    "list_inbox": lambda c: c.sync.list_inbox(),
    "list_outbox": lambda c: c.sync.list_outbox(True),
    "send_friend_request": lambda c: c.sync.send_friend_request("bo@x.org"),
    "accept_request": lambda c: c.sync.accept_request(1),
    "decline_request": lambda c: c.sync.decline_request(1),
    "cancel_request": lambda c: c.sync.cancel_request(1),
    "unfriend": lambda c: c.sync.unfriend(1),
    "send_heartbeat": lambda c: c.sync.send_heartbeat(),
    "cancel_account": lambda c: c.desk.cancel_account(),
    "refresh_access_token": lambda c: c.keeper.refresh_access_token(),
}


def _answered(r):
    return r is not None


def _taken(r):
    return r.word == "taken"


# A log-out answers None whether the server took it or the request failed, so no answer of its
# shows that it went through.
SUCCEEDED = {
    "login": lambda r: r.status_code == 200,
    "register": lambda r: r.status_code in (200, 201),
    "get_game_params": _answered,
    "get_data_profile": _answered,
    "update_profile_settings": _taken,
    "update_game_progress": _taken,
    "get_game_state": _answered,
    "update_game_state": _taken,
    "upload_avatar": lambda r: r["error"] == "",
    "send_feedback": lambda r: r["error"] == "",
    "list_friends": lambda r: r[0],
    "list_inbox": lambda r: r[0],
    "list_outbox": lambda r: r[0],
    "send_friend_request": lambda r: r[0],
    "accept_request": lambda r: r[0],
    "decline_request": lambda r: r[0],
    "cancel_request": lambda r: r[0],
    "unfriend": lambda r: r[0],
    "send_heartbeat": lambda r: r is True,
    "cancel_account": lambda r: r == "Account deleted.",
    "refresh_access_token": lambda r: r is True,
}
