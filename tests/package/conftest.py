import os

import pytest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def pytest_addoption(parser):
    parser.addoption('--dist', default=os.path.join(TOP, 'build', 'dist'),
                     help='the folder that holds the release zip and its SHA256SUMS')


@pytest.fixture(scope='session')
def dist(pytestconfig):
    return pytestconfig.getoption('dist')
