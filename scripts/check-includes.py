#!/usr/bin/env python3
"""Checks that each library includes only what it may reach.

The libraries, the folders each one owns and the libraries each one links are those of
cmake/ZelvorLibraries.txt, the table the build makes them from. A library's files may include its own
folders and those of the libraries it reaches through its links, directly or through theirs. Any
other folder of the tree is out of its reach: another library's, or a folder of programs (tests/,
bench/, tools/, examples/), which a library never includes. Programs are not checked: they include
what they link, with one exception: the programs of examples/ show an application of the public
interface, so neither their files nor the headers of tools/ and examples/ they include (followed from
header to header) include the engine's folders. The public headers they include are not followed: those
may name the engine records their declarations use.

Usage: check-includes.py [--root DIR] [--table FILE]
Exits 0 when every include is within reach, 1 naming each one that is not (file:line), 2 when the
table cannot be read.
"""

import argparse
import os
import re
import sys

CHECK_INCLUDES_SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp")
CHECK_INCLUDES_DIRECTIVE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


class TableError(Exception):
    pass


def read_table(path):
    """Gives {library: (links, folders)} in table order."""
    libraries = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [field.split() for field in line.split("|")]
            if len(fields) != 3 or len(fields[0]) != 1 or not fields[2]:
                raise TableError(f"{path}:{number}: a row is: library | links | folders")
            links = [link for link in fields[1] if link != "-"]
            libraries[fields[0][0]] = (links, fields[2])
    for name, (links, _) in libraries.items():
        for link in links:
            if link not in libraries:
                raise TableError(f"{path}: {name} links {link}, which the table does not list")
    return libraries


def reach(libraries, name):
    """The libraries whose folders `name` may include: itself and every one its links lead to."""
    reached = []
    pending = [name]
    while pending:
        current = pending.pop()
        if current not in reached:
            reached.append(current)
            pending.extend(libraries[current][0])
    return set(reached)


def owner(libraries, path):
    """The library naming the longest folder that holds `path`, or None."""
    best, best_length = None, 0
    for name, (_, folders) in libraries.items():
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > best_length:
                best, best_length = name, len(folder)
    return best


def resolve(root, including_file, included, quoted):
    """The included path relative to the root. A quoted include names a path from the including
    file's folder when it starts with "./" or "../" or names a file there; otherwise, and for an
    angled include, a path from the root."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(including_file), included))
        if included.startswith(("./", "../")) or os.path.isfile(os.path.join(root, beside)):
            return beside.replace(os.sep, "/")
    return os.path.normpath(included).replace(os.sep, "/")


def library_files(root, libraries, name):
    """The source files of `name`: those of its folders that no other library's folder holds."""
    for folder in libraries[name][1]:
        top = os.path.join(root, folder)
        for directory, subdirectories, files in os.walk(top):
            subdirectories.sort()
            for file_name in sorted(files):
                if not file_name.endswith(CHECK_INCLUDES_SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, file_name), root).replace(os.sep, "/")
                if owner(libraries, path) == name:
                    yield path


def violations(root, libraries):
    """Yields (file, line, included, what it belongs to, library) for every include out of reach."""
    top_folders = {entry for entry in os.listdir(root) if os.path.isdir(os.path.join(root, entry))}
    for name in libraries:
        allowed = reach(libraries, name)
        for path in library_files(root, libraries, name):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = CHECK_INCLUDES_DIRECTIVE.match(line)
                    if not match:
                        continue
                    quoted = match.group(1) is not None
                    included = match.group(1) if quoted else match.group(2)
                    target = resolve(root, path, included, quoted)
                    belongs_to = owner(libraries, target)
                    if belongs_to is None:
                        # Outside every library: a folder of the tree that is no library's is out of
                        # reach; anything else (the standard library, a dependency) is not ours.
                        if target.split("/", 1)[0] not in top_folders or target.startswith("../"):
                            continue
                        belongs_to = "no library"
                    if belongs_to not in allowed:
                        yield path, number, included, belongs_to, name


# Folders of programs that use only the public interface, the folders whose headers are followed from
# them, and the library none of those files may include.
CHECK_INCLUDES_PUBLIC_PROGRAMS = ("examples",)
CHECK_INCLUDES_FOLLOWED = ("tools", "examples")
CHECK_INCLUDES_ENGINE = "zelvor_engine"


def includes_of(root, path):
    """Yields (line, included, target) for every include of the file `path` (relative to the root)."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = CHECK_INCLUDES_DIRECTIVE.match(line)
            if match:
                quoted = match.group(1) is not None
                included = match.group(1) if quoted else match.group(2)
                yield number, included, resolve(root, path, included, quoted)


def public_program_violations(root, libraries):
    """Yields (file, line, included, the example it was reached from) for every include of engine code
    by a file of the public programs or by a header of tools/ or examples/ that one reaches."""
    reported = set()
    for top in CHECK_INCLUDES_PUBLIC_PROGRAMS:
        for directory, subdirectories, files in os.walk(os.path.join(root, top)):
            subdirectories.sort()
            for file_name in sorted(files):
                if not file_name.endswith(CHECK_INCLUDES_SOURCE_SUFFIXES):
                    continue
                start = os.path.relpath(os.path.join(directory, file_name), root).replace(os.sep, "/")
                pending, seen = [start], {start}
                while pending:
                    path = pending.pop()
                    for number, included, target in includes_of(root, path):
                        if owner(libraries, target) == CHECK_INCLUDES_ENGINE:
                            if (path, number) not in reported:
                                reported.add((path, number))
                                yield path, number, included, start
                        elif (target.split("/", 1)[0] in CHECK_INCLUDES_FOLLOWED and target not in seen
                              and os.path.isfile(os.path.join(root, target))):
                            seen.add(target)
                            pending.append(target)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree (default: this checkout)")
    parser.add_argument("--table", default=None, help="the library table (default: ROOT's, else this checkout's)")
    arguments = parser.parse_args(argv)
    table = arguments.table
    if table is None:
        table = os.path.join(arguments.root, "cmake", "ZelvorLibraries.txt")
        if not os.path.isfile(table):
            table = os.path.join(os.path.dirname(here), "cmake", "ZelvorLibraries.txt")
    try:
        libraries = read_table(table)
    except (OSError, TableError) as error:
        print(f"check-includes: {error}", file=sys.stderr)
        return 2
    found = 0
    for path, number, included, belongs_to, name in violations(arguments.root, libraries):
        reached = ", ".join(sorted(reach(libraries, name)))
        print(f'{path}:{number}: includes "{included}" ({belongs_to}); {name} reaches only {reached}',
              file=sys.stderr)
        found += 1
    for path, number, included, start in public_program_violations(arguments.root, libraries):
        reached = "" if path == start else f", reached from {start}"
        print(f'{path}:{number}: includes "{included}" ({CHECK_INCLUDES_ENGINE}){reached}; '
              "the examples use only the public interface", file=sys.stderr)
        found += 1
    if found:
        print(f"check-includes: {found} include(s) out of reach", file=sys.stderr)
        return 1
    print(f"check-includes: every include of {len(libraries)} libraries and of the examples is within reach")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
