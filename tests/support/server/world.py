"""Everything the stand-in server knows. Tests seed it and read it directly."""

import base64
import itertools
import json
import secrets
import time
from dataclasses import dataclass, field
from pathlib import Path

PASSWORD = "open-sesame"
VERSION_FILE = Path(__file__).parents[3] / "Quen5Code/assets/data/VERSION"

SETTINGS = {
    "language": "en",
    "avatar": "",
    "nickname": "",
    "last_login_date": "",
    "consecutive_login_days": 0,
}
RECORDS = {
    "current_level": 1,
    "current_exp": 0,
    "next_level_exp": 150,
    "current_title_level": 0,
    "total_winning_rounds": 0,
    "total_losing_rounds": 0,
    "best_winning_score": 0,
    "worst_losing_score": 0,
}
ROUND_SCORES = {"table_score": 0, "bottom_score": 0, "last_trick_length": 0}


@dataclass(eq=False)
class Account:
    id: int
    email: str
    password: str
    profile: dict
    game_state: dict = field(
        default_factory=lambda: {
            "game_state_id": None,
            "game_state_load_count": 0,
            "game_state_total_scores": 0,
        }
    )
    friends: list["Account"] = field(default_factory=list, repr=False)
    picture: bytes = field(default=b"", repr=False)
    online: bool = False
    last_seen: str = ""  # When the last heartbeat came, in ISO 8601.


@dataclass(eq=False)
class FriendRequest:
    id: int
    sender: Account
    receiver: Account
    status: str = "pending"


class World:
    def __init__(self):
        self.accounts: dict[str, Account] = {}
        self.friend_requests: list[FriendRequest] = []
        self.access_tokens: dict[str, tuple[Account, float]] = {}
        self.refresh_tokens: dict[str, Account] = {}
        self.token_lifetime = 3600
        self.version = VERSION_FILE.read_text().strip()
        self.game_params = {
            "game": {
                "base_level_exp": 200,
                "exp_additional_max": 1000,
                "exp_bonus_premium": 200,
                "heartbeat_interval": 30,
                "max_load_count_premium": 6,
                "num_tricks_to_show_premium": 20,
            },
            "ui": {
                "banner_text_en": "Welcome to Quenvalor!",
                "banner_text_zh": "欢迎使用衡岚！",
            },
        }
        self._ids = itertools.count(1)

    def add_account(self, email, password=PASSWORD, **profile):
        profile = SETTINGS | RECORDS | ROUND_SCORES | {"nickname": email.split("@")[0]} | profile
        self.accounts[email] = Account(next(self._ids), email, password, profile)
        return self.accounts[email]

    def remove_account(self, account):
        del self.accounts[account.email]
        for friend in account.friends:
            friend.friends.remove(account)
        self.friend_requests = [
            request
            for request in self.friend_requests
            if account not in (request.sender, request.receiver)
        ]

    def befriend(self, one, other):
        one.friends.append(other)
        other.friends.append(one)

    def add_friend_request(self, sender, receiver):
        self.friend_requests.append(FriendRequest(next(self._ids), sender, receiver))
        return self.friend_requests[-1]

    def issue_tokens(self, account, lifetime=None):
        """A new (access, refresh) pair. A negative lifetime makes an expired access token."""
        expiry = int(time.time()) + (self.token_lifetime if lifetime is None else lifetime)
        access = _jwt({"user_id": account.id, "exp": expiry})
        refresh = _jwt({"user_id": account.id})
        self.access_tokens[access] = account, expiry
        self.refresh_tokens[refresh] = account
        return access, refresh

    def bearer_of(self, access):
        account, expiry = self.access_tokens.get(access, (None, 0))
        return account if expiry > time.time() and account in self.accounts.values() else None


def _jwt(claims):
    def encode(part):
        return base64.urlsafe_b64encode(json.dumps(part).encode()).decode().rstrip("=")

    return f"{encode({'typ': 'JWT'})}.{encode(claims)}.{secrets.token_urlsafe()}"
