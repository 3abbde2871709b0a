"""Draws, synthesises and cuts the files under Quen5Code/assets."""
