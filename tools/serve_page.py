#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Serves the web page's folder on 127.0.0.1 and prints its address.

    tools/serve_page.py FOLDER [PORT]

The first free port from PORT (8080 unless given) on is taken.
"""
import functools
import http.server
import sys


def main():
    folder = sys.argv[1]
    first_port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    handler.func.extensions_map = {**handler.func.extensions_map, ".wasm": "application/wasm",
                                   ".js": "text/javascript"}
    for port in range(first_port, first_port + 50):
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            break
        except OSError:
            continue
    else:
        sys.exit(f"no free port from {first_port} on")
    print(f"ZADIRIZ is served at http://127.0.0.1:{port}/  (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
