"""Each folder of the program includes only from the folders below it.

The order is the README's: a window that included one above it would tie
the two into a circle, and the platform-free model would stop building on
its own.
"""
import pathlib
import re

import pytest

TOP = pathlib.Path(__file__).resolve().parents[2]

# Top to bottom, as the README's "Floors" lists them.
FLOORS = ['app', 'toolbar', 'overlay', 'capture', 'settings', 'state', 'base', 'drawing']
# Resource numbers, which every floor may read.
ANYWHERE = {'res'}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(folder):
    return sorted(p for p in (TOP / folder).rglob('*') if p.suffix in ('.h', '.cpp'))


def includes(path):
    return [m.group(1) for m in INCLUDE.finditer(path.read_text(encoding='utf-8'))]


@pytest.mark.parametrize('folder', FLOORS)
def test_includes_only_from_below(folder):
    below = set(FLOORS[FLOORS.index(folder) + 1:]) | ANYWHERE | {folder}
    wrong = []
    for path in sources(folder):
        for name in includes(path):
            first = name.split('/')[0]
            if '/' in name and first not in below:
                wrong.append('%s includes %s' % (path.relative_to(TOP), name))
    assert not wrong, '\n'.join(wrong)


def test_model_includes_no_platform_header():
    wrong = [str(p.relative_to(TOP)) for p in sources('drawing')
             if re.search(r'#\s*include\s+<(windows|gdiplus|winuser)', p.read_text(encoding='utf-8'))]
    assert not wrong


def test_every_source_folder_is_on_a_floor():
    # A new folder of sources must take its place in the list, or this test
    # would not see what it includes.
    known = set(FLOORS) | ANYWHERE | {'tests', 'bench', 'tools', 'build', 'cmake', 'dist', 'docs'}
    folders = {p.relative_to(TOP).parts[0] for p in TOP.glob('*/**/*.cpp')}
    folders |= {p.relative_to(TOP).parts[0] for p in TOP.glob('*/**/*.h')}
    assert folders <= known, sorted(folders - known)
