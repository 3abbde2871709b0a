"""A stand-in for python-for-android's package of the same name."""
