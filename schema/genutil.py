"""Helpers shared by the schema generators."""
import os


def banner(generator, sources):
    """The first line of every generated file: what wrote it, from what, and not to edit it."""
    return f"// generated, do not edit: written by {generator} from {sources}\n"


def write_if_changed(folder, files):
    """Writes each name -> text of `files` under `folder` as UTF-8, leaving a file whose
    bytes are already the same untouched so the build does not recompile it."""
    os.makedirs(folder, exist_ok=True)
    for name, text in files.items():
        path = os.path.join(folder, name)
        data = text.encode("utf-8")
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "wb") as f:
            f.write(data)
