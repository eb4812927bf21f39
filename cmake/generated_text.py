"""Shared by the build's code generators."""

import os


def write_if_changed(path: str, text: str) -> None:
    """Writes text to path unless the file already holds it, so an unchanged
    output keeps its time stamp and rebuilds nothing; the new text lands
    whole, through a temporary file renamed over the old one."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
