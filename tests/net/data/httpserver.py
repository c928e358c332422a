#!/usr/bin/env python3
"""A scripted HTTP server for the download tests, on 127.0.0.1.

Usage: httpserver.py LOGFILE [CERT KEY]. It listens on a free port, prints
it on the first line of standard output and serves until killed; with a
certificate and its key (PEM files) it speaks TLS. Every request is
appended to LOGFILE as its request line, its header lines in the order they
came and an empty line.

Paths (N and M byte counts, the body byte i being i % 251):
  /body/N[/name]      200 with N bytes; a "Range: bytes=K-" gives 206 from K
  /norange/N          200 with all N bytes whatever the Range
  /status/CODE        that status with a short body
  /redirect/CODE?to=U that status with Location U (relative or absolute)
  /redirect-bare      302 without Location
  /chunked/N          N bytes in chunks of 1000
  /nolength/N         N bytes, no Content-Length, closed at the end
  /drop/N/M           announces N bytes, sends M of them, closes
  /stall/N/M          announces N bytes, sends M of them, then waits
  /flaky/N/M/KEY      the first request of KEY as /drop/N/M, later ones as /body/N
  /stallonce/N/M/KEY  the first request of KEY as /stall/N/M, later ones as /body/N
  /badchunk/N         chunked: N bytes in chunks of 1000, then a chunk size "zz"
  /bigfeed/N          200, N bytes of an RSS-like text
  /feed/NAME          200, a small RSS feed with two items
  /slow/N             200 with N bytes, 1,000 every 20 ms
  /big/N              200 with N bytes written in blocks (for benchmarks)
  /files/NAME         200 with the file NAME (a relative path) of the "files" directory beside
                      LOGFILE, 404 without it; while NAME.hold exists there
                      the answer waits (at most 60 s), so a test decides when
                      each file arrives
A CONNECT (the server standing in for a proxy) is recorded and refused with
403.
"""
import http.server
import os
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

log_lock = threading.Lock()


def body(count, start=0):
    return bytes((i % 251) for i in range(start, count))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self):
        with log_lock, open(self.server.log_path, "a", encoding="latin-1") as log:
            log.write(self.requestline + "\n")
            for name, value in self.headers.items():
                log.write("%s: %s\n" % (name, value))
            log.write("\n")

    def send_body(self, status, data, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def range_start(self):
        value = self.headers.get("Range", "")
        if value.startswith("bytes=") and value.endswith("-"):
            try:
                return int(value[6:-1])
            except ValueError:
                return None
        return None

    def do_CONNECT(self):
        self.record()
        self.send_body(403, b"no tunnels\n")

    def do_GET(self):
        self.record()
        url = urllib.parse.urlsplit(self.path)
        parts = [p for p in url.path.split("/") if p]
        query = urllib.parse.parse_qs(url.query)
        kind = parts[0] if parts else ""
        try:
            getattr(self, "serve_" + kind.replace("-", "_"))(parts[1:], query)
        except AttributeError:
            self.send_body(404, b"no such script\n")
        except (BrokenPipeError, ConnectionResetError):
            pass

    def serve_files(self, args, query):
        folder = os.path.join(os.path.dirname(self.server.log_path), "files")
        name = "/".join(args)
        if not args or any(part in (".", "..") for part in args) or name.endswith(".hold"):
            self.send_body(404, b"no such file\n")
            return
        path = os.path.join(folder, name)
        deadline = time.time() + 60
        while os.path.exists(path + ".hold") and time.time() < deadline:
            time.sleep(0.01)
        try:
            with open(path, "rb") as served:
                data = served.read()
        except OSError:
            self.send_body(404, b"no such file\n")
            return
        self.send_body(200, data, [("Content-Type", "application/octet-stream")])

    def serve_body(self, args, query):
        count = int(args[0])
        start = self.range_start()
        if start is not None and 0 < start <= count:
            self.send_body(206, body(count, start),
                           [("Content-Range", "bytes %d-%d/%d" % (start, count - 1, count))])
        else:
            self.send_body(200, body(count))

    def serve_norange(self, args, query):
        self.send_body(200, body(int(args[0])))

    def serve_status(self, args, query):
        self.send_body(int(args[0]), b"error body\n")

    def serve_redirect(self, args, query):
        self.send_body(int(args[0]), b"moved\n", [("Location", query["to"][0])])

    def serve_redirect_bare(self, args, query):
        self.send_body(302, b"moved\n")

    def send_chunks(self, data, ending):
        """200, the data in chunks of 1000, then the ending bytes."""
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for at in range(0, len(data), 1000):
            piece = data[at:at + 1000]
            self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
        self.wfile.write(ending)

    def serve_chunked(self, args, query):
        self.send_chunks(body(int(args[0])), b"0\r\n\r\n")

    def serve_nolength(self, args, query):
        self.send_response(200)
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body(int(args[0])))
        self.close_connection = True

    def serve_drop(self, args, query):
        self.send_response(200)
        self.send_header("Content-Length", args[0])
        self.end_headers()
        self.wfile.write(body(int(args[1])))
        self.wfile.flush()
        self.close_connection = True

    def serve_stall(self, args, query):
        self.send_response(200)
        self.send_header("Content-Length", args[0])
        self.end_headers()
        self.wfile.write(body(int(args[1])))
        self.wfile.flush()
        time.sleep(30)
        self.close_connection = True

    def first_then_body(self, args, query, first_answer):
        """The first request of key args[2] gets first_answer(args[:2]), later ones /body/N."""
        with log_lock:
            first = args[2] not in self.server.flaky_seen
            self.server.flaky_seen.add(args[2])
        if first:
            first_answer(args[:2], query)
        else:
            self.serve_body(args[:1], query)

    def serve_flaky(self, args, query):
        self.first_then_body(args, query, self.serve_drop)

    def serve_stallonce(self, args, query):
        self.first_then_body(args, query, self.serve_stall)

    def serve_badchunk(self, args, query):
        self.send_chunks(body(int(args[0])), b"zz\r\n" + body(100) + b"\r\n0\r\n\r\n")
        self.wfile.flush()
        self.close_connection = True

    def serve_big(self, args, query):
        count = int(args[0])
        block = body(251 * 256)
        self.send_response(200)
        self.send_header("Content-Length", str(count))
        self.end_headers()
        left = count
        while left > 0:
            piece = block[:min(left, len(block))]
            self.wfile.write(piece)
            left -= len(piece)

    def serve_slow(self, args, query):
        data = body(int(args[0]))
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        for at in range(0, len(data), 1000):
            self.wfile.write(data[at:at + 1000])
            self.wfile.flush()
            time.sleep(0.02)

    def serve_feed(self, args, query):
        self.send_body(200, FEED, [("Content-Type", "application/rss+xml")])

    def serve_bigfeed(self, args, query):
        count = int(args[0])
        head = b"<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>big</title>"
        self.send_body(200, head + b" " * max(0, count - len(head)))


FEED = b'''<?xml version="1.0"?>
<rss version="2.0"><channel><title>Scripted News</title>
<item><title>Scripted first</title><link>https://example.org/s1</link></item>
<item><title>Scripted second</title><link>https://example.org/s2</link></item>
</channel></rss>
'''


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def exit_with_parent():
    # A test that dies (a sanitizer's abort) never kills its server; a
    # server left behind would hold the test runner's output pipe open.
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    threading.Thread(target=exit_with_parent, daemon=True).start()
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    server.log_path = sys.argv[1]
    server.flaky_seen = set()
    open(server.log_path, "w").close()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
