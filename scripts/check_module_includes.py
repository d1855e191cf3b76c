#!/usr/bin/env python3
"""Fails when a source file includes a header of a module that its own module does not list
among its DEPS (cmake/ParkhandModule.cmake). A layer may only reach down to what it declares:
platform <- framework <- park <- {player, ui} <- app.

Usage: check_module_includes.py MODULES_TXT SRC_DIR
MODULES_TXT holds one line per module: name, folder, declared dependencies (written at
configure time). Prints each offending include as file:line and exits 1 if there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_modules(path, src):
    modules = {}
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if len(parts) < 2:
            continue
        name, folder, deps = parts[0], parts[1], parts[2:]
        modules[name] = (os.path.relpath(folder, src).replace(os.sep, "/"), set(deps))
    return modules


def owner_of(rel_path, folders):
    """The module whose folder is the longest prefix of rel_path, or None."""
    best = None
    for folder, name in folders:
        if rel_path.startswith(folder + "/") and (best is None or len(folder) > len(best[0])):
            best = (folder, name)
    return best[1] if best else None


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    src = os.path.realpath(sys.argv[2])
    modules = read_modules(sys.argv[1], src)
    folders = [(folder, name) for name, (folder, _) in modules.items()]
    faults = []
    checked = 0
    for root, _, files in os.walk(src):
        for file in sorted(files):
            if not file.endswith((".h", ".cpp", ".c")):
                continue
            path = os.path.join(root, file)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            owner = owner_of(rel, folders)
            if owner is None:
                continue
            checked += 1
            allowed = modules[owner][1] | {owner}
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = owner_of(m.group(1), folders)
                    if target is not None and target not in allowed:
                        faults.append(f"src/{rel}:{number}: includes \"{m.group(1)}\" of module "
                                      f"{target}, which module {owner} does not declare "
                                      f"(its DEPS: {' '.join(sorted(modules[owner][1])) or 'none'})")
    for fault in faults:
        print(fault)
    print(f"{checked} files of {len(modules)} modules checked, "
          f"{len(faults)} include(s) across an undeclared layer")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
