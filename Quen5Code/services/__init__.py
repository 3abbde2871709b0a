"""The clients of the game server, and the store of its tokens."""
