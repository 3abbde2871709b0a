"""Every address that the game calls."""

import secrets
from datetime import UTC, datetime

from flask import Blueprint, Flask, Response, abort, current_app, g, jsonify, request
from werkzeug.local import LocalProxy

from .world import RECORDS, ROUND_SCORES, SETTINGS

world = LocalProxy(lambda: current_app.config["WORLD"])
public = Blueprint("public", __name__)
members = Blueprint("members", __name__, url_prefix="/api")


def make_app(its_world):
    app = Flask(__name__)
    app.config["WORLD"] = its_world
    app.register_blueprint(public)
    app.register_blueprint(members)
    return app


def refuse(status, message, **more):
    response = jsonify(message=message, **more)
    response.status_code = status
    abort(response)


def welcome(account, message):
    access, refresh = world.issue_tokens(account)
    return {"message": message, "access_token": access, "refresh_token": refresh}


def update_profile(allowed):
    g.account.profile |= {key: value for key, value in request.json.items() if key in allowed}
    return {"profile": g.account.profile}


def describe(account):
    shown = {key: account.profile[key] for key in ("nickname", "current_level")}
    return {"id": account.id, "email": account.email} | shown


@public.get("/version/")
def version():
    return f"{world.version}\n"


@public.get("/")
@public.get("/how")
@public.get("/terms")
def page():
    return "<h1>Quenvalor</h1><p>This is the stand-in server.</p>"


@public.get("/media/<int:account_id>/<_name>")
def picture(account_id, _name):
    owners = [account for account in world.accounts.values() if account.id == account_id]
    return Response(owners[0].picture, content_type="image/png") if owners else abort(404)


@public.post("/auth/password-reset/")
@public.post("/api/ping/")
def acknowledge():
    return {"ok": True}


@public.post("/api/register/")
def register():
    form = request.json
    if form["email"] in world.accounts:
        refuse(400, "Registration failed.", errors={"email": ["This email is already in use."]})
    account = world.add_account(
        form["email"], form["password"], nickname=form["nickname"] or "", language=form["language"]
    )
    return welcome(account, "Registration successful."), 201


@public.post("/api/login/")
def login():
    account = world.accounts.get(request.json["email"])
    if not account or account.password != request.json["password"]:
        refuse(401, "Invalid email or password.")
    return welcome(account, "Login successful.")


@public.post("/api/token/refresh/")
def refresh():
    """A refresh token works once, which shows up a client that refreshes twice at a time."""
    account = world.refresh_tokens.pop(request.json["refresh"], None)
    if account not in world.accounts.values():
        refuse(401, "Token is invalid or expired.")
    return dict(zip(("access", "refresh"), world.issue_tokens(account), strict=True))


@members.before_request
def authenticate():
    g.account = world.bearer_of(request.headers.get("Authorization", "").removeprefix("Bearer "))
    if not g.account:
        refuse(401, "Not logged in.")


@members.post("/logout/")
def logout():
    world.refresh_tokens.pop(request.json.get("refresh"), None)
    g.account.online = False
    return "", 205


@members.post("/account/cancel/")
def cancel_account():
    world.remove_account(g.account)
    return "", 204


@members.get("/gameparams/")
def game_params():
    site = request.host_url.rstrip("/")
    network = {"web_base": site, "ws_base": site.replace("http", "ws", 1) + "/ws"}
    return {"payload": {"network": network} | world.game_params}


@members.get("/dataprofile/")
def data_profile():
    return {"user": g.account.profile}


@members.patch("/profile/update/")
def update_settings():
    return update_profile(SETTINGS)


@members.patch("/profile/progress/")
def update_progress():
    return update_profile(RECORDS | ROUND_SCORES)


@members.get("/profile/gamestate/")
def game_state():
    return {"user": g.account.game_state}


@members.patch("/profile/gamestate/")
def update_game_state():
    # The score goes up in the singular and comes back in the plural.
    renamed = {"game_state_total_score": "game_state_total_scores"}
    g.account.game_state |= {renamed.get(key, key): value for key, value in request.json.items()}
    return {"profile": g.account.game_state}


@members.post("/me/avatar/")
def upload_avatar():
    upload = request.files.get("avatar")
    if not upload or upload.filename != "avatar.png" or upload.mimetype != "image/png":
        refuse(400, "Send the picture as avatar.png.")
    g.account.picture = upload.read()
    address = f"{request.host_url}media/{g.account.id}/{secrets.token_hex(4)}.png"
    g.account.profile["avatar"] = address
    return {"avatar": address}


@members.post("/feedback/")
def feedback():
    return {"ok": True, "message": "Thank you for your feedback."}


@members.post("/heartbeat/")
def heartbeat():
    g.account.online = True
    g.account.last_seen = datetime.now(UTC).isoformat(timespec="seconds")
    return {"ok": True}


@members.get("/friends/")
def friends():
    return {
        "friends": [
            describe(friend) | {"online": friend.online, "last_seen": friend.last_seen}
            for friend in g.account.friends
        ]
    }


def requests_as(role):
    """The friend requests of which the caller is the "sender" or the "receiver"."""
    return [
        each
        for each in world.friend_requests
        if getattr(each, role) is g.account
        and (each.status == "pending" or request.args.get("status") == "all")
    ]


def settle(role, status):
    for each in requests_as(role):
        if each.id == request.json["request_id"]:
            each.status = status
            if status == "accepted":
                world.befriend(each.sender, each.receiver)
            return {"message": f"Request {status}."}
    return refuse(404, "No such request.")


@members.get("/friends/inbox/")
def inbox():
    received = requests_as("receiver")
    return {"requests": [{"id": each.id, "from_user": describe(each.sender)} for each in received]}


@members.get("/friends/outbox/")
def outbox():
    sent = requests_as("sender")
    return {"requests": [{"id": each.id, "to_user": describe(each.receiver)} for each in sent]}


@members.post("/friends/request-by-email/")
def request_by_email():
    receiver = world.accounts.get(request.json["email"])
    if not receiver:
        return {"exists": False, "message": "No such player."}
    asked = [each.receiver for each in requests_as("sender")]
    if receiver in (g.account, *g.account.friends, *asked):
        refuse(400, "You cannot send that request.")
    world.add_friend_request(g.account, receiver)
    return {"exists": True, "message": "Request sent."}, 201


@members.post("/friends/accept/")
def accept():
    return settle("receiver", "accepted")


@members.post("/friends/decline/")
def decline():
    return settle("receiver", "declined")


@members.post("/friends/cancel/")
def cancel():
    return settle("sender", "cancelled")


@members.post("/friends/unfriend/")
def unfriend():
    for friend in g.account.friends:
        if friend.id == request.json["friend_user_id"]:
            g.account.friends.remove(friend)
            friend.friends.remove(g.account)
            return {"message": "Friend removed."}
    return refuse(404, "No such friend.")
