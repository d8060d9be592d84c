#!/usr/bin/env python3
"""A delay link for TCP, for bench/internet_join.sh (this kernel has no netem): listens on
each given port and relays every connection to the same port at the target address, holding
each chunk of bytes for the given milliseconds in each direction, in order. It serves until it
is stopped by its process id, and relays at most the given number of connections.

    delay_relay.py <listen address> <target address> <one-way ms> <most connections> <port>...
"""
import asyncio
import sys


async def pipe(reader, writer, delay):
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def release():
        while True:
            due, data = await queue.get()
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if data is None:
                writer.close()
                return
            writer.write(data)
            await writer.drain()

    releasing = asyncio.create_task(release())
    try:
        while True:
            data = await reader.read(65536)
            await queue.put((loop.time() + delay, data or None))
            if not data:
                break
        await releasing
    except (ConnectionError, OSError):
        releasing.cancel()
        writer.close()


async def main():
    listen, target, delay_ms, most = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
    ports = [int(p) for p in sys.argv[5:]]
    delay = delay_ms / 1000
    relayed = 0

    def handler(port):
        async def handle(reader, writer):
            nonlocal relayed
            relayed += 1
            if relayed > most:
                writer.close()
                return
            try:
                far_reader, far_writer = await asyncio.open_connection(target, port)
            except OSError:
                writer.close()
                return
            await asyncio.gather(pipe(reader, far_writer, delay), pipe(far_reader, writer, delay))
        return handle

    servers = [await asyncio.start_server(handler(p), listen, p) for p in ports]
    print("relaying", flush=True)
    await asyncio.gather(*(s.serve_forever() for s in servers))


asyncio.run(main())
