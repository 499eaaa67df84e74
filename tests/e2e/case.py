"""One case of the end-to-end tables: what a program is given and what it must give back."""


class Case:
    def __init__(self, name, stdin, stdout, exit_code=0, to_file=False, from_file=False):
        self.name = name
        self.stdin = stdin
        self.stdout = stdout
        self.exit_code = exit_code
        self.to_file = to_file  # standard output a regular file instead of a pipe
        self.from_file = from_file  # standard input a regular file: every read but the last gets 128 bytes
