#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The licence travels with the sources: LICENSE holds the GPL version 2,
# packaging/copyright (the package's machine-readable copyright file) names
# files that exist and a licence text for every licence it names, and every
# source file carries the SPDX line of the licence that file gives it.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }
python3 - "$root" <<'EOF'
import fnmatch
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
problems = []

licence = (root / "LICENSE").read_text(errors="replace") if (root / "LICENSE").exists() else ""
if not re.search(r"GNU GENERAL PUBLIC LICENSE\s+Version 2, June 1991", licence):
    problems.append("LICENSE does not hold the GNU GPL version 2")

copyright_path = root / "packaging" / "copyright"
text = copyright_path.read_text()
paragraphs = [p for p in re.split(r"\n[ \t]*\n", text.strip()) if p.strip()]


def fields(paragraph):
    result, name = {}, None
    for line in paragraph.splitlines():
        if line.startswith((" ", "\t")):
            if name is None:
                problems.append(f"a continuation line before any field: {line!r}")
                continue
            result[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            if not _:
                problems.append(f"not a field: {line!r}")
                continue
            result[name] = value.strip()
    return result


parsed = [fields(p) for p in paragraphs]
header = parsed[0]
if header.get("Format") != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/":
    problems.append("packaging/copyright does not start with the copyright format's Format field")

# The checkout's files, without build folders, git's own and what npm fetched.
checkout_files = [
    str(path.relative_to(root)) for path in root.rglob("*")
    if path.is_file() and not any(
        part.startswith(("build", ".git")) or part == "node_modules"
        for part in path.relative_to(root).parts[:-1])
]
named, texts = set(), set()
for paragraph in parsed[1:]:
    short = paragraph.get("License", "").split("\n")[0].strip()
    has_text = "\n" in paragraph.get("License", "")
    if "Files" in paragraph:
        named.add(short)
        if "Copyright" not in paragraph:
            problems.append(f"Files {paragraph['Files']} without a Copyright field")
        for pattern in paragraph["Files"].split():
            if not any(fnmatch.fnmatchcase(path, pattern) for path in checkout_files):
                problems.append(f"Files pattern {pattern} matches no file of the checkout")
    if has_text:
        texts.add(short)
    elif "Files" not in paragraph:
        problems.append(f"stand-alone License {short} without its text")
for short in sorted(named - texts):
    problems.append(f"License {short} is named but its text is not given")

# Every source file says its licence in an SPDX line among its first three,
# the one the copyright file gives it (its last matching Files paragraph).
spdx_names = {"GPL-2+": "GPL-2.0-or-later", "GPL-2": "GPL-2.0-only"}
files_paragraphs = [p for p in parsed[1:] if "Files" in p]
source_suffixes = {".cpp", ".h", ".hpp", ".c", ".py", ".sh", ".bash", ".js", ".mjs", ".css",
                   ".html", ".cmake"}
for path in sorted(checkout_files):
    parts = pathlib.PurePath(path).parts
    if parts[0] not in ("src", "tests", "tools", "bench", "fuzz"):
        continue
    if not (pathlib.PurePath(path).suffix in source_suffixes or parts[-1] == "CMakeLists.txt"):
        continue
    licence_name = None
    for paragraph in files_paragraphs:
        if any(fnmatch.fnmatchcase(path, pattern) for pattern in paragraph["Files"].split()):
            licence_name = paragraph["License"].split("\n")[0].strip()
    expected = spdx_names.get(licence_name, licence_name)
    head = (root / path).read_text(errors="replace").splitlines()[:3]
    found = [line.split("SPDX-License-Identifier:", 1)[1].strip(" */->")
             for line in head if "SPDX-License-Identifier:" in line]
    if not found:
        problems.append(f"{path}: no SPDX-License-Identifier line among its first three")
    elif found[0] != expected:
        problems.append(f"{path}: SPDX-License-Identifier {found[0]}, but packaging/copyright "
                        f"gives it {expected}")

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
EOF
status=$?
[ "$status" -eq 0 ] && echo "licence: ok"
exit "$status"
