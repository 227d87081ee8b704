#!/usr/bin/env python3
"""Checks the includes against the CMake layering.

Every source and header belongs to the library (or program, or test) that lists it in
its folder's CMakeLists.txt. A file may include a header of its own target or of a
target it links, directly or through others; an include of any other target's header
runs against the layering and is reported. Window-free libraries (logic/ folders and
the ones named in CORE_ONLY) must not reach Qt Gui or Widgets.

usage: scripts/check-layers.py [ROOT]     exit status 1 when something is reported
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
SKIP_DIRS = {'.git', 'fuzz', 'bench', 'data', 'scripts', '.ci', 'cmake'}
SOURCE_EXT = ('.cpp', '.h', '.c')
# Window-free libraries outside a logic/ folder.
CORE_ONLY = {'common', 'mw_keyring', 'mw_core', 'mw_texts', 'mw_settings', 'mw_password', 'mw_database',
             'mw_operations', 'mw_platform_api', 'mw_cli', 'quittung_words', 'quittung_print'}
WINDOW_QT = {'Qt6::Gui', 'Qt6::Widgets', 'Qt6::PrintSupport'}


def skipped(parent, name):
    # Build folders, and other checkouts inside this one (a git worktree has a .git file).
    return (name in SKIP_DIRS or name.startswith('build')
            or os.path.exists(os.path.join(parent, name, '.git')))


def strip_comments(text):
    return re.sub(r'#[^\n]*', '', text)


def calls(text, name):
    """Argument lists of every call of a CMake command, as word lists."""
    for m in re.finditer(r'\b' + name + r'\s*\(', text):
        depth, i = 1, m.end()
        while depth and i < len(text):
            depth += {'(': 1, ')': -1}.get(text[i], 0)
            i += 1
        yield text[m.end():i - 1].split()


class Target:
    def __init__(self, name, folder):
        self.name, self.folder = name, folder
        self.files, self.links, self.includes = set(), set(), [folder]


targets, folder_targets = {}, {}


def expand(word, folder):
    return (word.replace('${CMAKE_CURRENT_SOURCE_DIR}', folder)
                .replace('${PROJECT_SOURCE_DIR}', ROOT))


def read_cmake(folder):
    text = strip_comments(open(os.path.join(folder, 'CMakeLists.txt'), encoding='utf-8').read())
    # Lists of files set once and used by several targets.
    for args in calls(text, 'set'):
        if len(args) > 1 and all(w.endswith(SOURCE_EXT) for w in args[1:]):
            text = text.replace('${' + args[0] + '}', ' '.join(args[1:]))
    for command in ('add_library', 'add_executable', 'suite_add_qtest'):
        for args in calls(text, command):
            if not args or '$' in args[0]:
                continue
            t = targets.setdefault(args[0], Target(args[0], folder))
            folder_targets.setdefault(folder, []).append(t)
            kind = None
            for w in args[1:]:
                if w in ('SOURCES', 'LIBS', 'STATIC', 'INTERFACE', 'SHARED', 'MODULE'):
                    kind = w
                    continue
                if kind == 'LIBS':
                    t.links.add(w)
                elif w.endswith(SOURCE_EXT):
                    t.files.add(os.path.normpath(os.path.join(folder, expand(w, folder))))
    for args in calls(text, 'target_link_libraries'):
        if args and args[0] in targets:
            targets[args[0]].links.update(w for w in args[1:] if w not in ('PUBLIC', 'PRIVATE', 'INTERFACE'))
    for args in calls(text, 'target_include_directories'):
        if args and args[0] in targets:
            targets[args[0]].includes += [os.path.normpath(expand(w, folder)) for w in args[1:]
                                          if w not in ('PUBLIC', 'PRIVATE', 'INTERFACE', 'SYSTEM', 'BEFORE')]


for here, dirs, files in os.walk(ROOT):
    rel = os.path.relpath(here, ROOT)
    dirs[:] = sorted(d for d in dirs if not skipped(here, d))
    if rel == '.':
        continue
    if 'CMakeLists.txt' in files:
        read_cmake(here)

def in_tests(path):
    return 'tests' in os.path.relpath(path, ROOT).split(os.sep)


# A file compiled into several targets (the launcher's sources, fixtures) belongs to each.
owner = {}
for t in targets.values():
    for f in t.files:
        owner.setdefault(f, set()).add(t.name)
# A header nobody lists goes with its source file's target. A header without a source
# file belongs to every target built from its folder (or the nearest folder above with
# one); in a tests folder it is a fixture, which any test may use.
all_sources = []
folder_owners = {}
for t in targets.values():
    for f in t.files:
        folder_owners.setdefault(os.path.dirname(f), set()).add(t.name)
    if not t.files:
        folder_owners.setdefault(t.folder, set()).add(t.name)
header_owners = {}
for here, dirs, files in os.walk(ROOT):
    dirs[:] = [d for d in dirs if not skipped(here, d)]
    for f in files:
        if not f.endswith(SOURCE_EXT):
            continue
        path = os.path.join(here, f)
        all_sources.append(path)
        if path in owner:
            continue
        source = os.path.splitext(path)[0] + '.cpp'
        if source in owner:
            owner[path] = owner[source]
            continue
        if in_tests(path):
            continue
        d = here
        while d.startswith(ROOT) and d not in folder_owners:
            d = os.path.dirname(d)
        if d in folder_owners:
            header_owners[path] = folder_owners[d]


def closure(name, seen=None):
    seen = set() if seen is None else seen
    if name in seen:
        return seen
    seen.add(name)
    if name in targets:
        for dep in targets[name].links:
            closure(dep, seen)
    return seen


include_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
problems = []
for path in sorted(all_sources):
    for name_of_target in sorted(owner.get(path, ())):
        t = targets[name_of_target]
        reach = closure(t.name)
        roots = [os.path.dirname(path)] + [i for n in reach if n in targets for i in targets[n].includes]
        # An include only another target's folder resolves is looked up there too, to name
        # the target that owns it.
        everywhere = roots + [i for other in targets.values() for i in other.includes]
        text = open(path, encoding='utf-8', errors='replace').read()
        for name in include_re.findall(text):
            found = next((os.path.normpath(os.path.join(r, name)) for r in everywhere
                          if os.path.isfile(os.path.join(r, name))), None)
            # Fixtures in tests folders serve any test.
            if found is None or in_tests(found):
                continue
            allowed = owner.get(found) or header_owners.get(found)
            if allowed and not allowed & reach:
                problems.append(f'{os.path.relpath(path, ROOT)}: includes {name} of '
                                f'{" or ".join(sorted(allowed))}, which {t.name} does not link')

for t in sorted(targets.values(), key=lambda t: t.name):
    logic = os.path.basename(t.folder) == 'logic' or t.name in CORE_ONLY
    if logic and not os.path.basename(t.folder) == 'tests':
        window = sorted(closure(t.name) & WINDOW_QT)
        if window:
            problems.append(f'{t.name} ({os.path.relpath(t.folder, ROOT)}) is window-free but reaches {", ".join(window)}')

for p in problems:
    print(p)
print(f'{len(targets)} targets, {len(all_sources)} files: '
      + (f'{len(problems)} against the layering' if problems else 'every include follows the layering'))
sys.exit(1 if problems else 0)
