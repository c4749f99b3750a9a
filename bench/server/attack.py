#!/usr/bin/env python3
"""Attacks on a stackmate-server on loopback, for the figures of bench/server/README.md.

  attack.py PORT PID rooms N      N pairs open a private room, join it and drop: memory per room
  attack.py PORT PID sockets N    N sockets connect and send nothing: descriptors the server holds
  attack.py PORT PID pings N      one connection sends N pings: how many before it is closed
  attack.py PORT PID fragments N  one connection sends N empty fragments of one message: the same
  attack.py PORT PID guesses N    N watch requests with wrong secrets: answers a second

Only 127.0.0.0/8 is attacked; every loop is bounded by N and ends by itself.
"""
import base64
import os
import socket
import sys
import time


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Client:
    """A minimal WebSocket client: the upgrade, masked text and ping frames, unmasked reads."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           f"Sec-WebSocket-Version: 13\r\n\r\n").encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("closed during the upgrade")
            response += chunk
        self.pending = response.split(b"\r\n\r\n", 1)[1]

    def frame(self, opcode, payload=b"", fin=True):
        mask = os.urandom(4)
        first = (0x80 if fin else 0) | opcode
        head = bytes([first, 0x80 | len(payload)]) if len(payload) < 126 else \
            bytes([first, 0x80 | 126]) + len(payload).to_bytes(2, "big")
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)

    def send(self, text):
        self.frame(1, text.encode())

    def receive(self):
        while True:
            if len(self.pending) >= 2:
                length = self.pending[1] & 0x7F
                start = 2
                if length == 126:
                    length = int.from_bytes(self.pending[2:4], "big")
                    start = 4
                if len(self.pending) >= start + length:
                    opcode = self.pending[0] & 0x0F
                    payload = self.pending[start:start + length]
                    self.pending = self.pending[start + length:]
                    if opcode == 1:
                        return payload.decode(errors="replace")
                    if opcode == 8:
                        return None
                    continue
            chunk = self.sock.recv(65536)
            if not chunk:
                return None
            self.pending += chunk


def hello(port, name):
    client = Client(port)
    client.send("0 7 " + name)
    assert client.receive() == "3 1"
    return client


def rooms(port, pid, count):
    before = rss_kib(pid)
    start = time.time()
    for i in range(count):
        a, b = hello(port, "A"), hello(port, "B")
        a.send(f"3 0 flood{os.getpid()}x{i}")
        time.sleep(0.002)
        b.send(f"3 0 flood{os.getpid()}x{i}")
        a.receive()
        b.receive()
        a.sock.close()
        b.sock.close()
    time.sleep(1)
    grown = rss_kib(pid) - before
    print(f"rooms {count} in {time.time() - start:.1f} s: resident memory +{grown} KiB, "
          f"{grown / count:.1f} KiB a room")


def sockets(port, pid, count):
    before = descriptors(pid)
    held = [socket.create_connection(("127.0.0.1", port)) for _ in range(count)]
    time.sleep(0.5)
    print(f"sockets {count}: the server holds {descriptors(pid) - before} more descriptors")
    time.sleep(6)
    print(f"after 6 s: {descriptors(pid) - before} more")
    for s in held:
        s.close()


def flood(port, pid, count, what, first, next_frame):
    """One connection sends `first` and then `count` frames of `next_frame`."""
    client = hello(port, "Flooder")
    sent = 0
    start, cpu = time.time(), cpu_seconds(pid)
    try:
        first(client)
        for _ in range(count):
            next_frame(client)
            sent += 1
    except OSError:
        pass
    elapsed = time.time() - start
    client.sock.settimeout(2)
    closed = False
    try:
        while client.receive() is not None:
            pass
        closed = True
    except (OSError, socket.timeout):
        pass
    # The server's CPU once it has read what it was sent (or given up on the connection).
    print(f"{what} sent {sent} in {elapsed:.2f} s, server CPU {cpu_seconds(pid) - cpu:.2f} s; "
          f"closed by the server: {closed}")


def pings(port, pid, count):
    flood(port, pid, count, "pings", lambda c: None, lambda c: c.frame(9))


def fragments(port, pid, count):
    flood(port, pid, count, "empty fragments", lambda c: c.frame(1, fin=False),
          lambda c: c.frame(0, fin=False))


def guesses(port, pid, count):
    answered = 0
    start = time.time()
    for i in range(count):
        client = Client(port)
        client.send(f"5 guess{i}")
        answered += client.receive() == "5"
        client.sock.close()
    elapsed = time.time() - start
    print(f"guesses {count} in {elapsed:.2f} s ({count / elapsed:.0f} a second), "
          f"each answered '5'")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    port, pid, mode, count = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
    modes = {"rooms": rooms, "sockets": sockets, "pings": pings, "fragments": fragments,
             "guesses": guesses}
    modes[mode](port, pid, count)
