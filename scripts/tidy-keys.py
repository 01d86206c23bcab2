#!/usr/bin/env python3
"""Prints, for each source file given on standard input, a key and the file: what clang-tidy's
verdict on the file depends on, hashed. The key covers the tool and Qt versions, the project's
.clang-tidy, the file's compile command (with the clone's path taken out, so that another clone
of the same sources has the same keys), the file itself and every header under src/ (a header
may change any file's verdict).
Usage: tidy-keys.py SOURCE_ROOT BUILD_DIR TOOL_VERSION < files"""
import hashlib
import json
import os
import sys

root, build, tool = sys.argv[1], sys.argv[2], sys.argv[3]


def digest(*parts):
    h = hashlib.sha256()
    for part in parts:
        h.update(part if isinstance(part, bytes) else part.encode())
        h.update(b"\0")
    return h.hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def local(text):
    return text.replace(root, ".").replace(os.path.realpath(build), "<build>")


headers = hashlib.sha256()
for folder, dirs, names in sorted(os.walk(os.path.join(root, "src"))):
    dirs.sort()
    for name in sorted(names):
        if name.endswith((".h", ".js", ".qrc")):
            path = os.path.join(folder, name)
            headers.update(local(path).encode() + b"\0" + read(path))

with open(os.path.join(build, "compile_commands.json")) as f:
    commands = {os.path.realpath(e["file"]): e.get("command") or " ".join(e["arguments"]) for e in json.load(f)}

common = digest(tool, read(os.path.join(root, ".clang-tidy")), headers.hexdigest())
for line in sys.stdin:
    path = line.rstrip("\n")
    command = commands.get(os.path.realpath(path), "")
    print(digest(common, local(command), read(path)) + "\t" + path)
