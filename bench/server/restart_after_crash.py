#!/usr/bin/env python3
"""A node killed with SIGKILL in a private game and restarted at once with the same --node-id.

  restart_after_crash.py SERVER

Starts a redis-server of its own on a free loopback port and the node SERVER on another, opens
a private room "figure" with two players, kills the node, then starts it again every 0.25 s
until it listens: how long the id stays refused, and whether the crashed game's room name is
free or still answers "full" (5). Everything runs on loopback and stops by itself.
"""
import os
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from attack import hello  # noqa: E402


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_node(server, redis_port):
    """The node's process and port, or None and what it said when it refused to start."""
    env = dict(os.environ, STACKMATE_REDIS_KEY="the key of a measurement's deployment")
    node = subprocess.Popen([server, "--host", "127.0.0.1", "--port", "0", "--redis",
                             f"redis://127.0.0.1:{redis_port}", "--node-id", "a"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    line = node.stdout.readline().decode()
    if "listening" not in line:
        node.wait()
        return None, node.stderr.read().decode().strip()
    return node, int(line.strip().rsplit(":", 1)[1])


def main(server):
    redis_port = free_port()
    redis = subprocess.Popen(["redis-server", "--port", str(redis_port), "--bind", "127.0.0.1",
                              "--save", "", "--appendonly", "no"], stdout=subprocess.DEVNULL)
    time.sleep(0.5)
    node = None
    try:
        node, port = start_node(server, redis_port)
        ann, bob = hello(port, "Ann"), hello(port, "Bob")
        ann.send("3 0 figure")
        time.sleep(0.1)
        bob.send("3 0 figure")
        ann.receive(), bob.receive()
        node.kill()
        node.wait()
        crashed, tries = time.time(), 0
        while tries < 120:
            node, port = start_node(server, redis_port)
            tries += 1
            if node:
                break
            if tries == 1:
                print(f"refused at first: {port}")
            time.sleep(0.25)
        print(f"listening again {time.time() - crashed:.2f} s after the crash ({tries} starts)")
        cid = hello(port, "Cid")
        cid.send("3 0 figure")
        cid.sock.settimeout(1)
        try:
            answer = cid.receive()
        except socket.timeout:
            answer = None
        print("the crashed game's room name:",
              "still full (5)" if answer == "5" else "free" if answer is None else answer)
    finally:
        if node:
            node.terminate()
            node.wait()
        redis.terminate()
        redis.wait()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
