"""A small static server for the browser build (scripts/serve-web runs it).

Serves one folder with the types a WebAssembly page needs and no caching, on
127.0.0.1 unless --lan asks for every interface. Nothing outside the folder is served.
"""
import argparse
import functools
import http.server
import os
import sys


class GameRequestHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("NIGHTFORT_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build of Nightfort.")
    parser.add_argument("--dir", required=True, help="the folder to serve (build/web)")
    parser.add_argument("--port", type=int, default=8080, help="the port (default 8080)")
    parser.add_argument("--lan", action="store_true",
                        help="listen on every interface, for a phone on the same network")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "nightfort.html")):
        sys.exit(f"serve-web: {args.dir} holds no nightfort.html; run scripts/build-web first")
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    handler = functools.partial(GameRequestHandler, directory=args.dir)
    with http.server.ThreadingHTTPServer((host, args.port), handler) as server:
        print(f"serve-web: http://{'<this machine>' if args.lan else host}:{server.server_port}/nightfort.html",
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
