"""pytest plumbing of the end-to-end tests: the options, the Wine sessions
and what each test gets around it.

    /usr/bin/python3 -m pytest tests/e2e --exe build/win/Zintora.exe \
        --probe build/win/tests/e2e/probe.exe [-k word] [-x] [--lf]

A test takes `s`, the session of the default screen (1024x768, 24 bits,
96 DPI), made once for the run. A test that takes `screen` runs once per
screen it is parametrized with (indirectly, through `screen_session`); each
such screen gets an X server of its own and borrows the same Wine prefix.
"""

import os
import re

import pytest

import zt


def pytest_addoption(parser):
    group = parser.getgroup('zintora', 'Zintora end-to-end tests')
    group.addoption('--exe', help='Zintora.exe under test')
    group.addoption('--probe', help='probe.exe (built from tests/e2e/probe)')
    group.addoption('--results', help='artefacts folder (default /tmp/zintora-e2e/<time>)')
    group.addoption('--keep', action='store_true', help='keep the Wine prefix and the work folders')


def pytest_configure(config):
    # `-m wine10` picks them for the run under Wine 10 (tools/wine10.sh).
    config.addinivalue_line('markers', 'wine10: runs under Wine 10 too')
    zt.signal_teardown()


@pytest.fixture(scope='session')
def wine_session(pytestconfig):
    opt = pytestconfig.getoption
    s = zt.Session(exe=opt('exe'), probe=opt('probe'), results=opt('results'), keep=opt('keep'))
    try:
        s.start()
        yield s
    finally:
        s.stop()


@pytest.fixture(scope='module')
def screen_session(request, wine_session):
    """A session of the screen given as the parameter; the default screen
    is the shared session itself."""
    screen = request.param
    if screen == wine_session.screen:
        yield wine_session
        return
    s = wine_session.sibling(screen)
    try:
        s.start()
        yield s
    finally:
        s.stop()


def _around_test(session, node):
    """Each test starts with the prefix on its session, its own artefacts
    folder, and ends with its programs gone and the pointer let go."""
    module = os.path.splitext(os.path.basename(str(node.fspath)))[0]
    session.begin_test('%s.%s' % (module, re.sub(r'[^\w.\[\]-]', '_', node.name)))
    node.zt_session = session
    yield session
    session.end_test()


@pytest.fixture
def s(wine_session, request):
    yield from _around_test(wine_session, request.node)


@pytest.fixture
def screen(screen_session, request):
    yield from _around_test(screen_session, request.node)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    session = getattr(item, 'zt_session', None)
    if report.failed and session is not None and session.tmp is not None:
        # Beside the test's screenshots and program logs.
        session.note('failure.txt' if report.when == 'call' else '%s-failure.txt' % report.when,
                     str(report.longrepr))
