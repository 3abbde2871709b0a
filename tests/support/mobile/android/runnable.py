"""A stand-in for python-for-android's runnable module. Work posted to Android's UI thread waits
there until the test runs it, as the real thread would run it only after the caller's return."""

import functools

posted = []


def run_on_ui_thread(function):
    @functools.wraps(function)
    def post(*args, **kwargs):
        posted.append(functools.partial(function, *args, **kwargs))

    return post


def run_posted():
    while posted:
        posted.pop(0)()
