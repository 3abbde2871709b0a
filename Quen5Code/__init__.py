"""Quenvalor, a trick-taking card game."""
