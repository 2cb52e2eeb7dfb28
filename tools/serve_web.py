#!/usr/bin/env python3
"""serve_web.py -- serves the web build on 127.0.0.1 and prints its address.

Usage: serve_web.py SITE_DIR [--port N] [--also PREFIX=DIR] [--log FILE] [--isolated]
Any static web host does the same; this one only adds the right type for
.wasm and never lets the browser keep a stale copy. --also serves DIR under
/PREFIX/ beside the site (the browser tests put their recordings there).
Port 0 (the default is 8000) takes any free port. --log appends a line
"PATH BYTES" for every file sent (the page's download figure counts them).
--isolated makes the pages cross-origin isolated (the two headers), so the
browser gives them performance.now() in steps of microseconds rather than
of 0.1 ms (the page's frame-time figures take it; the game does not need it).
"""
import functools
import http.server
import os
import sys

import toolargs


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".data": "application/octet-stream", ".sf2": "application/octet-stream",
                             ".webmanifest": "application/manifest+json"})
    also = {}
    log = None
    isolated = False

    def copyfile(self, source, outputfile):
        start = source.tell()
        super().copyfile(source, outputfile)
        if self.log:
            with open(self.log, "a") as log:
                log.write(f"{self.path.split('?', 1)[0]} {source.tell() - start}\n")

    def translate_path(self, path):
        for prefix, directory in self.also.items():
            if path.startswith(prefix):
                rest = path[len(prefix):].split("?", 1)[0].split("#", 1)[0]
                return os.path.join(directory, *[p for p in rest.split("/") if p not in ("", ".", "..")])
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, *args):
        pass  # one line per request would drown the address


def main():
    parser = toolargs.Parser(__doc__)
    parser.add_argument("site", metavar="SITE_DIR", type=toolargs.data_dir, help="the built page (build-web/site)")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--also", action="append", default=[], metavar="PREFIX=DIR")
    parser.add_argument("--log", metavar="FILE")
    parser.add_argument("--isolated", action="store_true")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve_web: no web build in {args.site} (./dev web builds it)")
    Handler.also = {f"/{p.strip('/')}/": os.path.abspath(d) for p, d in (a.split("=", 1) for a in args.also)}
    Handler.log = args.log and os.path.abspath(args.log)
    Handler.isolated = args.isolated
    handler = functools.partial(Handler, directory=args.site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving the game at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
