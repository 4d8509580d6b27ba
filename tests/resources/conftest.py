import os

import pytest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def pytest_addoption(parser):
    parser.addoption('--exe', default=os.path.join(TOP, 'build', 'win', 'Zintora.exe'),
                     help='the Zintora.exe whose resources are read back')


@pytest.fixture(scope='session')
def exe(pytestconfig):
    return pytestconfig.getoption('exe')
