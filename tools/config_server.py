#!/usr/bin/env python3
"""Development server for the game's configuration: serves a folder of documents and pictures on
loopback only.

    tools/config_server.py [--port 8765] [--mode up|slow|garbage|truncated|oversized] [FOLDER]

FOLDER defaults to content/config. Then start the game with
    build/tuskfallow --config-url http://127.0.0.1:8765/game_config.xml \
                     --base-config-url http://127.0.0.1:8765/base_config.xml
The modes other than "up" misbehave on purpose, to try the game's fall-back to its local copies:
slow answers after 8 s, garbage sends text that is not XML, truncated cuts each file in half,
oversized sends 8 MiB.
"""
import argparse
import http.server
import os
import time

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "content", "config"))
parser.add_argument("--port", type=int, default=8765)
parser.add_argument("--mode", default="up", choices=["up", "slow", "garbage", "truncated", "oversized"])
args = parser.parse_args()
root = os.path.realpath(args.folder)


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        name = os.path.basename(self.path.split("?", 1)[0])
        path = os.path.realpath(os.path.join(root, name))
        if not name or os.path.dirname(path) != root or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        if args.mode == "slow":
            time.sleep(8)
        elif args.mode == "garbage":
            body = b"<html><body>502 Bad Gateway"
        elif args.mode == "truncated":
            body = body[: len(body) // 2]
        elif args.mode == "oversized":
            body = b"<gameconfigs>" + b" " * (8 << 20)
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler).serve_forever()
