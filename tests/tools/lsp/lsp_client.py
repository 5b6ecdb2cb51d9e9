# SPDX-License-Identifier: MIT
"""A small scripted client of kelo-query lsp: it starts the server, frames messages as
the protocol does (Content-Length, CRLF), and reads the server's messages back."""
import json
import os
import subprocess
import threading
import queue


class Client:
    """The server as a child process. `command` is the whole command line, an emulator
    first where there is one."""

    def __init__(self, command, cwd=None, env=None):
        self.process = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            cwd=cwd, env=env)
        self.messages = queue.Queue()
        self.next_id = 0
        self.stderr = b""
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_errors, daemon=True).start()

    def _read(self):
        out = self.process.stdout
        while True:
            length = None
            while True:
                line = out.readline()
                if not line:
                    self.messages.put(None)
                    return
                # One CR before each LF: a system's text mode would write two.
                if not line.endswith(b"\r\n") or line.endswith(b"\r\r\n"):
                    self.messages.put({"framing": line})
                    return
                if line == b"\r\n":
                    break
                name, _, value = line.decode().partition(":")
                if name.lower() == "content-length":
                    length = int(value)
            body = out.read(length)
            self.messages.put(json.loads(body))

    def _read_errors(self):
        self.stderr = self.process.stderr.read()

    def write(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def send(self, message, line_end=None):
        """Writes the message; with `line_end`, its JSON on several lines ended so."""
        body = json.dumps(message, indent=None if line_end is None else 1).encode()
        if line_end is not None:
            body = body.replace(b"\n", line_end)
        self.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def request(self, method, params=None):
        """Sends a request and returns its response, keeping the notifications before it."""
        self.next_id += 1
        message = {"jsonrpc": "2.0", "id": self.next_id, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)
        return self.response(self.next_id)

    def response(self, id, timeout=60):
        self.notifications = []
        while True:
            message = self.receive(timeout)
            if message.get("id") == id and "method" not in message:
                return message
            self.notifications.append(message)

    def receive(self, timeout=60):
        message = self.messages.get(timeout=timeout)
        if message is None:
            raise EOFError("the server ended its output")
        if "framing" in message:
            raise AssertionError("a header line without CRLF: %r" % message["framing"])
        return message

    def diagnostics(self, uri, timeout=60):
        """The next diagnostics published for `uri`."""
        for message in getattr(self, "notifications", []):
            if message.get("method") == "textDocument/publishDiagnostics" and message["params"]["uri"] == uri:
                self.notifications.remove(message)
                return message["params"]
        while True:
            message = self.receive(timeout)
            if message.get("method") == "textDocument/publishDiagnostics" and message["params"]["uri"] == uri:
                return message["params"]

    def initialize(self):
        response = self.request("initialize", {"processId": os.getpid(), "rootUri": None, "capabilities": {}})
        self.notify("initialized", {})
        return response

    def open(self, uri, text, version=1):
        self.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri, "languageId": "ini", "version": version, "text": text}})
        return self.diagnostics(uri)

    def change(self, uri, text, version):
        self.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": version},
                                               "contentChanges": [{"text": text}]})
        return self.diagnostics(uri)

    def close_input(self):
        self.process.stdin.close()

    def wait(self, timeout=60):
        return self.process.wait(timeout)

    def wait_measured(self):
        """Waits for the server to end: its exit status and its peak resident memory,
        in bytes."""
        _, status, usage = os.wait4(self.process.pid, 0)
        self.process.returncode = os.waitstatus_to_exitcode(status)
        return self.process.returncode, usage.ru_maxrss * 1024

    def end(self):
        """Shuts down and exits, returning the exit status."""
        self.request("shutdown")
        self.notify("exit")
        return self.wait()
