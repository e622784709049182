#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Serves the web page's folder on 127.0.0.1 and prints its address.

    tools/serve_page.py FOLDER [PORT]

The first free port from PORT (8080 unless given) on is taken. A browser
gets a file's precompressed copy, as the build makes them beside it, when
there is one at least as new as the file: FILE.br if it accepts brotli,
else FILE.gz if it accepts gzip.
"""
import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    # Best first.
    encodings = (("br", ".br"), ("gzip", ".gz"))

    def accepted_encodings(self):
        """The codings the request's Accept-Encoding allows (q=0 refuses)."""
        accepted = set()
        for item in self.headers.get("Accept-Encoding", "").split(","):
            name, *parameters = [part.strip() for part in item.split(";")]
            quality = 1.0
            for parameter in parameters:
                key, _, value = parameter.partition("=")
                if key.strip().lower() == "q":
                    try:
                        quality = float(value)
                    except ValueError:
                        quality = 0.0
            if name and quality > 0:
                accepted.add(name.lower())
        return accepted

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.accepted_encodings()
        for encoding, suffix in self.encodings:
            compressed = path + suffix
            if not (encoding in accepted and os.path.isfile(path) and os.path.isfile(compressed)
                    and os.path.getmtime(compressed) >= os.path.getmtime(path)):
                continue
            try:
                body = open(compressed, "rb")
            except OSError:
                continue
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return body
        return super().send_head()


def main():
    folder = sys.argv[1]
    first_port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    handler = functools.partial(PageHandler, directory=folder)
    for port in range(first_port, min(first_port + 50, 65536)):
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
