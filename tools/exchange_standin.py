#!/usr/bin/python3
"""A loopback stand-in of the data-exchange service, for tests.

It serves the service's request endpoint over TLS, and its FTP side, in one process, on
ephemeral ports of 127.0.0.1 only. A test drives it through a plain control port with one
JSON object per line (accounts, folder contents, faults, the pinned clock) and reads back
every request's bytes.

    exchange_standin.py make-certs --dir D [--names localhost,127.0.0.1] [--ca-name NAME]
        Writes D/ca.pem, D/ca.key, D/server.pem and D/server.key: a CA of its own and a
        server certificate that it signed for the given names (DNS names and addresses).

    exchange_standin.py serve --cert F --key F --state-dir D [--parent-pid P] [--max-seconds S]
                              [--no-ftp] [--old-tls]
        --old-tls makes it speak only TLS 1.0 and 1.1, which a client must refuse. Prints "READY tls=<port> ftp=<port> control=<port>" on its first line and serves
        until told to quit, until process P ends (default: its parent), or after S seconds
        (default 600), whichever comes first.

Control commands (each answered with one JSON line, {"ok": true, ...} or {"ok": false, "error": ...}):
    {"cmd": "account", "id": ID, "ftp_password": P, "ftp_host": H, "serials": [..]}
    {"cmd": "folder", "id": ID, "kind": "relay"|"cloud", "n": 1..10, <field>: <value>, ...}
        fields: name, data_name, year, start, end, up, password, version, down, share, op, pc
    {"cmd": "state", "id": ID, "kind": ..., "n": ...}        -> {"folder": {...}}
    {"cmd": "fault", "mode": M, ...}   applies to the next request (queued in order):
        code (code), cut (after: lines; then the TCP close without a TLS close_notify),
        notify (after: lines, or reply: base64 of the exact reply bytes; then the TLS
        close_notify and the TCP close), reset (after:
        lines; then a TCP reset instead of an orderly close), nolf, longline (bytes), stall
        (seconds), close (no reply and no close_notify),
        raw (reply: base64 of the exact reply bytes)
    {"cmd": "clock", "now": "yyyy-mm-dd hh:nn:ss"}   pins the service's clock ("" frees it)
    {"cmd": "requests"}    -> {"requests": [base64 of each request's bytes, in order]}
    {"cmd": "count"}       -> {"count": n}
    {"cmd": "reset_requests"}
    {"cmd": "ftp_truncate", "size": N}   the next stored file is cut to N bytes
    {"cmd": "ftp_files", "id": ID}        -> {"files": ["01/zodov.wen3", ...]}
    {"cmd": "ftp_halt", "at": A}   the FTP side stops taking anything from anyone (every command
        closes its session) from a point of the next upload on, as if its writer had died
        there: "STOR" in the middle of the store's data, "after STOR" once a store completed,
        "after RNTO F" once a rename to F completed
    {"cmd": "ftp_resume"}   the FTP side takes commands again
    {"cmd": "ftp_break", "mode": "cut"|"kill"}   the next transfer breaks after its first
        data: "cut" closes that FTP session (the server stays), "kill" ends the whole process
    {"cmd": "ftp_partial", "id": ID, "n": N, "name": F, "size": S}   the folder holds what an
        upload killed half-way leaves: its file F parked as F + "bak", and the first S bytes
        of it under F
    {"cmd": "ftp_repack", "id": ID, "n": N, "name": F, "password": P, "method": "deflate"|"store"}
        the package F of folder N rewritten as other zip writers write it: one WinZip AES
        entry (128-bit key) in the AE-2 form, with 0 in its CRC fields
    {"cmd": "quit"}
"""

import argparse
import base64
import datetime
import hashlib
import hmac
import json
import os
import socket
import socketserver
import ssl
import struct
import subprocess
import sys
import threading
import time
import zipfile
import zlib

LABEL_WIDTHS_RELAY = [13, 10, 10, 11, 11, 10, 10, 12, 10]
LABEL_WIDTHS_CLOUD = LABEL_WIDTHS_RELAY + [13, 14, 14]
LABEL_NAMES = ["FOLDERNAME", "DATANAME", "NENDO", "KIKANSTA", "KIKANEND", "UPDAY", "PASWORD",
               "DATAVER", "DNDAY", "SHARESTATE", "OPERATOR", "COMPUTER"]
DATE_CODES = {"1810", "1821", "1824", "1831", "1834"}
KEYS = {
    "1721": ["sFName"],
    "1726": ["sFName"],
    "1731": ["sFName", "fSname", "fShare", "fOpName", "fPcName"],
    "1752": ["sFName", "fSname"],
    "1754": ["sFName", "fSname"],
    "1810": ["sFName", "fSname", "fSg", "fNe", "fKis", "fKie", "fPa", "fYobi"],
    "1821": ["sFName", "fSname", "fSg", "fNe", "fKis", "fKie", "fPa", "fYobi"],
    "1824": ["sFName", "fSname", "fSg", "fNe", "fKis", "fKie", "fPa", "fYobi", "fOpName", "fPcName"],
    "1831": ["sFName", "fSname"],
    "1834": ["sFName", "fSname", "fOpName", "fPcName"],
}
MAX_REQUEST = 65536


def label(index, width):
    return (LABEL_NAMES[index] + ":").ljust(width)[:width]


def new_folder(n):
    return {"name": "FOLDER%02d" % n, "data_name": "", "year": "", "start": "", "end": "",
            "up": "0000-00-00 00:00:00", "password": "", "version": "",
            "down": "0000-00-00 00:00:00", "share": "1", "op": "", "pc": ""}


def decode_query_value(value):
    """%2b/%3d back to "+"/"=", then Base64, then UTF-8 (a ValueError when broken)."""
    text = value.replace("%2b", "+").replace("%2B", "+").replace("%3d", "=").replace("%3D", "=")
    return base64.b64decode(text.encode("ascii"), validate=True).decode("utf-8")


def b64(text):
    return base64.b64encode(text.encode("utf-8")).decode("ascii")


class Service:
    def __init__(self, state_dir):
        self.lock = threading.Lock()
        self.state_dir = state_dir
        self.accounts = {}
        self.requests = []
        self.faults = []
        self.clock = ""
        self.ftp_truncate = None
        self.ftp_break = None
        self.ftp_halt = None
        self.ftp_halted = False
        self.ftp_authorizer = None
        self.ftp_host = "127.0.0.1"

    # --- state -------------------------------------------------------------------------
    def now(self):
        if self.clock:
            return self.clock
        return datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S")

    def home(self, ident):
        return os.path.join(self.state_dir, "ftp", ident)

    def add_account(self, ident, ftp_password, serials, ftp_host):
        acc = self.accounts.get(ident)
        if acc is None:
            acc = {"relay": [new_folder(n) for n in range(1, 11)],
                   "cloud": [new_folder(n) for n in range(1, 11)]}
            self.accounts[ident] = acc
        acc["ftp_password"] = ftp_password
        acc["serials"] = list(serials) if serials else []
        acc["ftp_host"] = ftp_host or self.ftp_host
        home = self.home(ident)
        for n in range(1, 11):
            os.makedirs(os.path.join(home, "%02d" % n), exist_ok=True)
        if self.ftp_authorizer is not None:
            if self.ftp_authorizer.has_user(ident):
                self.ftp_authorizer.remove_user(ident)
            self.ftp_authorizer.add_user(ident, ftp_password, home, perm="elradfmwMT")

    # --- requests ----------------------------------------------------------------------
    def handle(self, block):
        """The reply lines for one request block (without line ends)."""
        try:
            text = block.decode("ascii")
        except UnicodeDecodeError:
            return self.reply(None, "900")
        first = text.split("\r\n", 1)[0]
        if not first.startswith("GET /request.php?") or not first.endswith(" HTTP/1.0"):
            return self.reply(None, "900")
        query = first[len("GET /request.php?"):-len(" HTTP/1.0")]
        pairs = []
        for part in query.split("&"):
            if "=" not in part:
                return self.reply(None, "900")
            k, v = part.split("=", 1)
            pairs.append((k, v))
        if len(pairs) < 2 or pairs[0][0] != "Scode" or pairs[1][0] != "sSno":
            return self.reply(None, "900")
        code = pairs[0][1]
        if code not in KEYS:
            return self.reply(None, "900")
        values = dict(pairs[2:])
        expected = list(KEYS[code])
        got = [k for k, _ in pairs[2:]]
        if code == "1721" and got[1:] == ["sTRKubn"]:
            expected = expected + ["sTRKubn"]
        if code == "1726":
            expected = expected + [got[1] if len(got) > 1 and got[1] in ("sRendou", "sTRKubn") else "sRendou"]
        if got != expected:
            return self.reply(code, "900")
        acc = self.accounts.get(values["sFName"])
        if acc is None:
            return self.reply(code, "920")
        if acc["serials"] and pairs[1][1] not in acc["serials"]:
            return self.reply(code, "930")
        folder = None
        if "fSname" in values:
            fs = values["fSname"]
            if len(fs) != 2 or not fs.isdigit() or not 1 <= int(fs) <= 10:
                return self.reply(code, "910")
            kind = "relay" if code in ("1752", "1810", "1821", "1831") else "cloud"
            folder = acc[kind][int(fs) - 1]
        try:
            return self.apply(code, values, acc, folder)
        except ValueError:
            return self.reply(code, "900")

    def apply(self, code, values, acc, folder):
        now = self.now()
        if code in ("1721", "1726"):
            return self.list_reply(acc, "relay" if code == "1721" else "cloud")
        if code == "1731":
            share = values["fShare"]
            if share not in ("1", "2"):
                return self.reply(code, "900")
            op, pc = decode_query_value(values["fOpName"]), decode_query_value(values["fPcName"])
            folder["share"] = share
            folder["op"], folder["pc"] = (op, pc) if share == "2" else ("", "")
            return self.reply(code, "000")
        if code in ("1752", "1754"):
            n = int(values["fSname"])
            fresh = new_folder(n)
            fresh["name"] = folder["name"]
            folder.clear()
            folder.update(fresh)
            package = "vsacc.wen3" if code == "1752" else "zodov.wen3"
            path = os.path.join(self.home(values["sFName"]), "%02d" % n, package)
            if os.path.exists(path):
                os.remove(path)
            return self.reply(code, "000")
        if code in ("1810", "1821", "1824"):
            folder["data_name"] = decode_query_value(values["fSg"])
            folder["year"] = values["fNe"]
            folder["start"] = self.period(values["fKis"])
            folder["end"] = self.period(values["fKie"])
            folder["password"] = values["fPa"]
            folder["version"] = values["fYobi"]
            folder["up"] = now
            if code == "1824":
                decode_query_value(values["fOpName"])
                decode_query_value(values["fPcName"])
                folder["share"], folder["op"], folder["pc"] = "1", "", ""
            return self.reply(code, "000", now.replace("-", "").replace(":", "").replace(" ", ""))
        if code == "1831":
            folder["down"] = now
            return self.reply(code, "000", now.replace("-", "").replace(":", "").replace(" ", ""))
        if code == "1834":
            folder["share"] = "2"
            folder["op"] = decode_query_value(values["fOpName"])
            folder["pc"] = decode_query_value(values["fPcName"])
            folder["down"] = now
            held = folder["data_name"].strip() != "" and not folder["up"].startswith("0000")
            return self.reply(code, "000", folder["up"] if held else now)
        return self.reply(code, "900")

    @staticmethod
    def period(value):
        if len(value) != 12 or not value.isdigit():
            raise ValueError("period")
        return "%s-%s-%s 00:00" % (value[0:4], value[4:6], value[6:8])

    def reply(self, code, result, date=None):
        lines = ["HTTP/1.0 200 OK", "Content-Type: text/plain; charset=UTF-8", "", "VELMAR-EXCHANGE"]
        if code in DATE_CODES:
            lines.append("DATE:  " + (date if date is not None else self.now()))
        lines.append("RESULTCD: " + result)
        return lines

    def list_reply(self, acc, kind):
        lines = self.reply(None, "000")
        lines.append("FTPADD:" + acc["ftp_host"])
        lines.append("FTPPAS:" + acc["ftp_password"])
        lines.append("FOLDERS: 10")
        widths = LABEL_WIDTHS_RELAY if kind == "relay" else LABEL_WIDTHS_CLOUD
        for f in acc[kind]:
            values = [f["name"], b64(f["data_name"]), f["year"], f["start"], f["end"], f["up"],
                      f["password"], f["version"], f["down"], f["share"], b64(f["op"]), b64(f["pc"])]
            for i, w in enumerate(widths):
                lines.append(label(i, w) + values[i])
        return lines


class RequestHandler(socketserver.BaseRequestHandler):
    def handle(self):
        service = self.server.service
        raw = self.request
        raw.settimeout(10)
        try:
            conn = self.server.context.wrap_socket(raw, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            data = b""
            while b"\r\n\r\n" not in data and len(data) < MAX_REQUEST:
                chunk = conn.recv(4096)
                if not chunk:
                    break
                data += chunk
            # Whatever the client wrote after the first empty line belongs to the block.
            conn.settimeout(0.05)
            try:
                while len(data) < MAX_REQUEST:
                    chunk = conn.recv(4096)
                    if not chunk:
                        break
                    data += chunk
            except (socket.timeout, ssl.SSLError, OSError):
                pass
            conn.settimeout(10)
            with service.lock:
                if data:
                    service.requests.append(data)
                fault = service.faults.pop(0) if service.faults else None
                block = data.split(b"\r\n\r\n", 1)[0] + b"\r\n\r\n"
                lines = service.handle(block)
            self.answer(conn, lines, fault)
        except (OSError, ssl.SSLError):
            pass
        finally:
            try:
                conn.close()
            except OSError:
                pass

    def answer(self, conn, lines, fault):
        mode = fault.get("mode") if fault else None
        if mode == "close":
            return
        if mode == "stall":
            deadline = time.monotonic() + float(fault.get("seconds", 30))
            while time.monotonic() < deadline and not self.server.stopping:
                time.sleep(0.05)
            return
        if mode == "raw":
            conn.sendall(base64.b64decode(fault["reply"]))
            return
        if mode == "code":
            # The same reply with another result code on its result line.
            lines = list(lines)
            for i in range(len(lines) - 1, -1, -1):
                if lines[i].startswith("RESULTCD: "):
                    lines[i] = "RESULTCD: " + fault["code"]
                    del lines[i + 1:]
                    break
        if mode == "cut":
            lines = lines[:int(fault["after"])]
            conn.sendall("".join(l + "\r\n" for l in lines).encode("utf-8"))
            return
        if mode == "notify":
            if "reply" in fault:
                conn.sendall(base64.b64decode(fault["reply"]))
            else:
                lines = lines[:int(fault["after"])]
                conn.sendall("".join(l + "\r\n" for l in lines).encode("utf-8"))
            # The orderly end of the TLS session: the close notification, then the TCP close.
            try:
                conn.unwrap().close()
            except (OSError, ValueError, ssl.SSLError):
                pass
            return
        if mode == "reset":
            lines = lines[:int(fault["after"])]
            conn.sendall("".join(l + "\r\n" for l in lines).encode("utf-8"))
            # No close notification and no FIN: the socket is dropped with a reset.
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            conn.close()
            return
        if mode == "nolf":
            conn.sendall("".join(lines).encode("utf-8"))
            return
        payload = "".join(l + "\r\n" for l in lines).encode("utf-8")
        if mode == "longline":
            payload = b"L" * int(fault.get("bytes", 100000)) + b"\r\n" + payload
        conn.sendall(payload)


class TlsServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, service, context):
        self.service = service
        self.context = context
        self.stopping = False
        super().__init__(("127.0.0.1", 0), RequestHandler)


class ControlHandler(socketserver.StreamRequestHandler):
    def handle(self):
        for line in self.rfile:
            try:
                cmd = json.loads(line.decode("utf-8"))
                answer = self.server.run(cmd)
            except Exception as e:  # a bad command is answered, never fatal
                answer = {"ok": False, "error": repr(e)}
            self.wfile.write((json.dumps(answer) + "\n").encode("utf-8"))
            self.wfile.flush()
            if answer.get("quit"):
                self.server.quit()
                return


class ControlServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, service, quit_fn):
        self.service = service
        self.quit = quit_fn
        super().__init__(("127.0.0.1", 0), ControlHandler)

    def run(self, cmd):
        s = self.service
        name = cmd.get("cmd")
        with s.lock:
            if name == "account":
                s.add_account(cmd["id"], cmd.get("ftp_password", ""), cmd.get("serials"), cmd.get("ftp_host"))
                return {"ok": True}
            if name in ("folder", "state"):
                acc = s.accounts[cmd["id"]]
                folder = acc[cmd["kind"]][int(cmd["n"]) - 1]
                if name == "folder":
                    for k, v in cmd.items():
                        if k in folder:
                            folder[k] = v
                return {"ok": True, "folder": dict(folder)}
            if name == "fault":
                s.faults.append(dict(cmd))
                return {"ok": True}
            if name == "clock":
                s.clock = cmd.get("now", "")
                return {"ok": True}
            if name == "requests":
                return {"ok": True, "requests": [base64.b64encode(r).decode("ascii") for r in s.requests]}
            if name == "count":
                return {"ok": True, "count": len(s.requests)}
            if name == "reset_requests":
                s.requests.clear()
                return {"ok": True}
            if name == "ftp_truncate":
                s.ftp_truncate = int(cmd["size"])
                return {"ok": True}
            if name == "ftp_break":
                s.ftp_break = cmd.get("mode", "cut")
                return {"ok": True}
            if name == "ftp_halt":
                s.ftp_halt = cmd["at"]
                if s.ftp_halt == "STOR":
                    s.ftp_break = "halt"
                return {"ok": True}
            if name == "ftp_resume":
                s.ftp_halt, s.ftp_halted = None, False
                if s.ftp_break == "halt":
                    s.ftp_break = None
                return {"ok": True}
            if name == "ftp_partial":
                path = os.path.join(s.home(cmd["id"]), "%02d" % int(cmd["n"]), cmd["name"])
                with open(path, "rb") as f:
                    whole = f.read()
                os.replace(path, path + "bak")
                with open(path, "wb") as f:
                    f.write(whole[:int(cmd["size"])])
                return {"ok": True}
            if name == "ftp_repack":
                path = os.path.join(s.home(cmd["id"]), "%02d" % int(cmd["n"]), cmd["name"])
                password = cmd["password"].encode("utf-8")
                entry, plain = read_aes_package(path, password)
                with open(path, "wb") as f:
                    f.write(write_ae2_package(entry, plain, password, cmd.get("method", "deflate") == "deflate"))
                return {"ok": True}
            if name == "ftp_files":
                home = s.home(cmd["id"])
                files = []
                for n in range(1, 11):
                    d = os.path.join(home, "%02d" % n)
                    for f in sorted(os.listdir(d)) if os.path.isdir(d) else []:
                        files.append("%02d/%s" % (n, f))
                return {"ok": True, "files": files}
            if name == "quit":
                return {"ok": True, "quit": True}
        return {"ok": False, "error": "unknown command"}


# --- WinZip AES packages, as other zip writers make them -----------------------------------

def _aes_ecb(key):
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    return Cipher(algorithms.AES(key), modes.ECB()).encryptor()


def _aes_ctr(key, data):
    """The format's counter mode: block numbers from 1, little-endian in 16 bytes."""
    blocks = (len(data) + 15) // 16
    counters = b"".join((i + 1).to_bytes(16, "little") for i in range(blocks))
    stream = _aes_ecb(key).update(counters)[:len(data)]
    return (int.from_bytes(data, "little") ^ int.from_bytes(stream, "little")).to_bytes(len(data), "little")


def _aes_keys(password, salt, strength):
    key_len = 8 * strength + 8
    keys = hashlib.pbkdf2_hmac("sha1", password, salt, 1000, 2 * key_len + 2)
    return keys[:key_len], keys[key_len:2 * key_len], keys[2 * key_len:]


def read_aes_package(path, password):
    """(entry name, plain bytes) of a package's one WinZip AES entry; raises when it does
    not verify."""
    with zipfile.ZipFile(path) as z:
        info = z.infolist()[0]
    with open(path, "rb") as f:
        data = f.read()
    off = info.header_offset
    name_len, extra_len = struct.unpack("<HH", data[off + 26:off + 30])
    start = off + 30 + name_len + extra_len
    raw = data[start:start + info.compress_size]
    extra, strength, method = info.extra, 0, 0
    i = 0
    while i + 4 <= len(extra):
        fid, flen = struct.unpack("<HH", extra[i:i + 4])
        if fid == 0x9901:
            strength, method = extra[i + 8], struct.unpack("<H", extra[i + 9:i + 11])[0]
        i += 4 + flen
    salt_len = 4 * strength + 4
    salt, verifier, body, code = raw[:salt_len], raw[salt_len:salt_len + 2], raw[salt_len + 2:-10], raw[-10:]
    key, mac_key, check = _aes_keys(password, salt, strength)
    if check != verifier or hmac.new(mac_key, body, hashlib.sha1).digest()[:10] != code:
        raise ValueError("the package does not open with this password")
    plain = _aes_ctr(key, body)
    if method == 8:
        plain = zlib.decompress(plain, -15)
    return info.filename, plain


def write_ae2_package(entry, plain, password, deflate):
    """A zip of one entry in the AE-2 form (CRC fields 0), AES with a 128-bit key."""
    method = 8 if deflate else 0
    packed = plain
    if deflate:
        c = zlib.compressobj(6, zlib.DEFLATED, -15)
        packed = c.compress(plain) + c.flush()
    salt = os.urandom(8)
    key, mac_key, verifier = _aes_keys(password, salt, 1)
    body = _aes_ctr(key, packed)
    payload = salt + verifier + body + hmac.new(mac_key, body, hashlib.sha1).digest()[:10]
    name = entry.encode("utf-8")
    aes = struct.pack("<HHH2sBH", 0x9901, 7, 2, b"AE", 1, method)
    dos_time, dos_date = 0x6000, 0x58A1
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 51, 0x0001, 99, dos_time, dos_date, 0,
                        len(payload), len(plain), len(name), len(aes)) + name + aes
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 63, 51, 0x0001, 99, dos_time, dos_date, 0,
                          len(payload), len(plain), len(name), len(aes), 0, 0, 0, 0x20, 0) + name + aes
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local) + len(payload), 0)
    return local + payload + central + end


def start_ftp(service):
    """The FTP side on pyftpdlib: a user per communication ID, folders "01" to "10"."""
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)

    class BreakingDTP(DTPHandler):
        """A data channel that breaks the transfer when a break is pending."""

        def broken(self):
            with service.lock:
                mode, service.ftp_break = service.ftp_break, None
            if mode == "kill":
                os._exit(0)
            if mode == "halt":
                with service.lock:
                    service.ftp_halted = True
            if mode in ("cut", "halt"):
                self.cmd_channel.close()
                return True
            return False

        def handle_read(self):
            super().handle_read()
            if self.tot_bytes_received > 0 and self.connected:
                self.broken()

        handle_read_event = handle_read

        def send(self, data):
            sent = super().send(data)
            if sent and self.broken():
                return 0
            return sent

    class Handler(FTPHandler):
        dtp_handler = BreakingDTP
        use_sendfile = False

        def on_file_received(self, file):
            with service.lock:
                size, service.ftp_truncate = service.ftp_truncate, None
                if service.ftp_halt == "after STOR":
                    service.ftp_halted = True
            if size is not None:
                with open(file, "r+b") as f:
                    f.truncate(size)

        def pre_process_command(self, line, cmd, arg):
            with service.lock:
                halted = service.ftp_halted
            if halted:
                self.close()
                return
            super().pre_process_command(line, cmd, arg)
            with service.lock:
                if cmd.upper() == "RNTO" and service.ftp_halt == "after RNTO " + os.path.basename(arg or ""):
                    service.ftp_halted = True

    authorizer = DummyAuthorizer()
    service.ftp_authorizer = authorizer
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0.1
    Handler.permit_foreign_addresses = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 64
    thread = threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.2}, daemon=True)
    thread.start()
    return server, server.socket.getsockname()[1]


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def serve(args):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    if args.old_tls:
        import warnings
        warnings.simplefilter("ignore", DeprecationWarning)
        context.set_ciphers("DEFAULT:@SECLEVEL=0")
        context.minimum_version = ssl.TLSVersion.TLSv1
        context.maximum_version = ssl.TLSVersion.TLSv1_1
    else:
        context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(args.cert, args.key)
    os.makedirs(args.state_dir, exist_ok=True)
    service = Service(args.state_dir)
    tls = TlsServer(service, context)
    ftp_port = 0
    if not args.no_ftp:
        _, ftp_port = start_ftp(service)
    done = threading.Event()
    control = ControlServer(service, done.set)
    for srv in (tls, control):
        threading.Thread(target=srv.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
    print("READY tls=%d ftp=%d control=%d" % (tls.server_address[1], ftp_port, control.server_address[1]), flush=True)

    parent = args.parent_pid or os.getppid()
    deadline = time.monotonic() + args.max_seconds
    # Never outlive the test that started it: stop when it is gone or the time is up.
    while not done.is_set():
        if not alive(parent) or os.getppid() == 1 or time.monotonic() > deadline:
            break
        done.wait(0.2)
    tls.stopping = True
    os._exit(0)


def run(cmd, cwd):
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certs(args):
    d = args.dir
    os.makedirs(d, exist_ok=True)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run(["openssl", "req", "-x509"] + ec + ["-keyout", "ca.key", "-out", "ca.pem", "-days", "3",
         "-subj", "/CN=" + args.ca_name,
         "-addext", "basicConstraints=critical,CA:TRUE",
         "-addext", "keyUsage=critical,keyCertSign,cRLSign"], d)
    run(["openssl", "req"] + ec + ["-keyout", "server.key", "-out", "server.csr", "-subj",
         "/CN=" + args.names.split(",")[0]], d)
    alt = ",".join(("IP:" if n.replace(".", "").isdigit() or ":" in n else "DNS:") + n
                   for n in args.names.split(",") if n)
    with open(os.path.join(d, "server.ext"), "w") as f:
        f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\n"
                "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n" % alt)
    run(["openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
         "-set_serial", str(int.from_bytes(os.urandom(8), "big")), "-out", "server.pem",
         "-days", "3", "-extfile", "server.ext"], d)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    m = sub.add_parser("make-certs")
    m.add_argument("--dir", required=True)
    m.add_argument("--names", default="localhost,127.0.0.1")
    m.add_argument("--ca-name", default="Velmar Test CA")
    s = sub.add_parser("serve")
    s.add_argument("--cert", required=True)
    s.add_argument("--key", required=True)
    s.add_argument("--state-dir", required=True)
    s.add_argument("--parent-pid", type=int, default=0)
    s.add_argument("--max-seconds", type=float, default=600)
    s.add_argument("--no-ftp", action="store_true")
    s.add_argument("--old-tls", action="store_true")
    args = parser.parse_args()
    if args.command == "make-certs":
        make_certs(args)
    else:
        serve(args)


if __name__ == "__main__":
    main()
