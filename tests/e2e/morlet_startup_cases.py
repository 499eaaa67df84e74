"""morlet whose sockets start-up fails: one line, exit code 1, no question."""
from tests.e2e.case import Case

LINE = b"Error initializing winsock\r\n"


def cases(module):
    del module
    return [
        Case("start-up failure to a pipe", b"192.168.1.77\r\n24\r\nno\r\n", LINE, 1),
        Case("start-up failure to a file", b"", LINE, 1, to_file=True),
    ]
