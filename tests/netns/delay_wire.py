#!/usr/bin/python3
"""A cable with a length: carries every Ethernet frame between two tap devices, each way after
the same delay, in the order it came, and ends by itself after its lifetime.

    delay_wire.py <tap A> <tap B> <milliseconds each way> <lifetime in seconds>

It makes both taps in the namespace it runs in and says "ready" once they stand, so that its
caller can move them into the nodes they join; the taps keep working there. The kernel here
has no queueing discipline that delays, hence this."""

import collections
import fcntl
import os
import select
import struct
import sys
import time

TUNSETIFF = 0x400454CA
IFF_TAP = 0x0002
IFF_NO_PI = 0x1000
LONGEST_FRAME = 65536


def make_tap(name):
    fd = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(fd, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TAP | IFF_NO_PI))
    return fd


def main():
    name_a, name_b = sys.argv[1], sys.argv[2]
    delay = float(sys.argv[3]) / 1000
    ends_at = time.monotonic() + float(sys.argv[4])
    a, b = make_tap(name_a), make_tap(name_b)
    print("ready", flush=True)
    # Frames on their way out of each tap, with the time each is due there.
    on_the_way = {a: collections.deque(), b: collections.deque()}
    far_end = {a: b, b: a}
    carried = 0
    while True:
        now = time.monotonic()
        if now >= ends_at:
            break
        next_due = min((queue[0][0] for queue in on_the_way.values() if queue), default=ends_at)
        ready, _, _ = select.select([a, b], [], [], max(0.0, min(next_due, ends_at) - now))
        for fd in ready:
            try:
                frame = os.read(fd, LONGEST_FRAME)
            except OSError:  # the tap's node went away
                continue
            on_the_way[far_end[fd]].append((time.monotonic() + delay, frame))
        now = time.monotonic()
        for fd, queue in on_the_way.items():
            while queue and queue[0][0] <= now:
                try:
                    os.write(fd, queue.popleft()[1])
                    carried += 1
                except OSError:  # the far tap is down: the frame is lost, as on a cable
                    pass
    print(f"lifetime over after {carried} frames", flush=True)


if __name__ == "__main__":
    main()
