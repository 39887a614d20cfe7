#!/usr/bin/env python3
"""Writes the hostile files of the bad-input suite into a folder.

Route numbers: each a fare file (.hy3) and an announcement list (tp.csv).
A fare file with no rows makes the reset refuse with a box right after the
list was read, so the box shows when the list is done.
"""
import os
import struct
import sys

out = sys.argv[1]


def path(name):
    return os.path.join(out, name)


def write(name, data):
    with open(path(name), 'wb') as f:
        f.write(data)


def row(name, ticket=0):
    return struct.pack('<H', len(name)) + name + struct.pack('<h', ticket) + b'\0' * 300


no_rows = struct.pack('<h', 0)

# 21: 300,000 blank lines before the one row of the list.
write('21tp.csv', b'\r\n' * 300000 + b'a,0,0\r\n')
write('21.hy3', no_rows)
# 22: the list is a link to a device that never ends.
os.symlink('/dev/zero', path('22tp.csv'))
write('22.hy3', no_rows)
# 23: the fare file is a FIFO nobody writes to.
os.mkfifo(path('23.hy3'))
# 24: 400 rows announced, 301 of 65,535 bytes of invalid Shift-JIS.
bad = b'\x81\x20' * 32767 + b'\x81'
write('24.hy3', struct.pack('<h', 400) + row(bad) * 301)
# 25: 16 MB of empty lines.
write('25tp.csv', b'\r\n' * (8 * 1024 * 1024 - 4))
write('25.hy3', no_rows)
# 26: three stops whose names are 65,534 bytes long (32,767 kanji).
long_name = '駅'.encode('cp932') * 32767
write('26.hy3', struct.pack('<h', 3) + row(long_name, 1) + row(long_name, 2) + row(long_name, 3))
# 27: one byte.
write('27.hy3', b'\x05')
# 28: 301 stops whose names are 32,766 kanji each, of a thousand different
# ones, every name starting elsewhere among them.
kanji = [chr(c) for c in range(0x4e00, 0x6000) if len(chr(c).encode('cp932', 'ignore')) == 2]
rows = b''
for k in range(301):
    name = ''.join(kanji[(k * 7 + i) % 1000] for i in range(32766)).encode('cp932')
    rows += row(name, k % 3)
write('28.hy3', struct.pack('<h', 301) + rows)
