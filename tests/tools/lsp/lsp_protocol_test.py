#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""kelo-query lsp, spoken to by a scripted client: the lifecycle, documents, check's
findings as diagnostics with UTF-16 ranges, fmt's layout, hover, completion, quick
fixes, the protocol's errors, and input that breaks off.

Usage: lsp_protocol_test.py [--emulator PROGRAM...] -- KELO_QUERY
Runs in the source tree. Under an emulator (wine) the tool's other commands, which the
answers are compared with, run under it too."""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import Client  # noqa: E402

TOOL = []  # the command that runs kelo-query, an emulator first where there is one
EMULATED = False
# Whether a process's peak memory is its own: not under wine, nor with a sanitizer's
# runtime, which holds freed memory back and shadows all of it.
MEMORY_MEASURED = True
# Whether the server runs under a sanitizer, where a 13 MB table takes minutes.
SANITIZED = False

BROKEN = ("[USB\\VID_F1A0&PID_0C01]\n"
          "FriendlyName = Example Broken Cam\n"
          "DeviceTyep = UVC\n"
          "MultiAudio = \U0001F600 true\n"
          "loose words \U0001F600\n"
          "SdiSource = TRUE\n")

SAMPLE = pathlib.Path("data/devices.ini").read_text()


def uri_of(path):
    return pathlib.Path(path).absolute().as_uri()


def run_tool(*arguments, input=None):
    """The tool's other commands, whose text output Windows ends with CRLF, read with LF."""
    done = subprocess.run(TOOL + list(arguments), input=input, capture_output=True, timeout=120)
    done.stdout = done.stdout.replace(b"\r\n", b"\n")
    return done


def apply_edits(text, edits):
    """The text with the protocol's TextEdits made, counting characters in UTF-16."""
    lines = text.split("\n")

    def offset(position):
        before = sum(len(line) + 1 for line in lines[:position["line"]])
        line = lines[position["line"]] if position["line"] < len(lines) else ""
        units = line.encode("utf-16-le")[: 2 * position["character"]].decode("utf-16-le")
        return before + len(units)

    for edit in sorted(edits, key=lambda e: (e["range"]["start"]["line"], e["range"]["start"]["character"]), reverse=True):
        start, end = offset(edit["range"]["start"]), offset(edit["range"]["end"])
        text = text[:start] + edit["newText"] + text[end:]
    return text


class Server(unittest.TestCase):
    def setUp(self):
        self.client = Client(TOOL + ["lsp"])

    def tearDown(self):
        if self.client.process.poll() is None:
            self.client.process.kill()
            self.client.process.wait()

    def initialized(self):
        if not getattr(self, "started", False):
            self.assertIn("result", self.client.initialize())
            self.started = True
        return self.client


class Lifecycle(Server):
    def test_initialize_tells_the_capabilities_and_exit_after_shutdown_is_0(self):
        result = self.client.initialize()["result"]
        capabilities = result["capabilities"]
        self.assertEqual(capabilities["positionEncoding"], "utf-16")
        self.assertEqual(capabilities["textDocumentSync"], {"openClose": True, "change": 1})
        for provider in ("hoverProvider", "completionProvider", "codeActionProvider",
                         "documentFormattingProvider"):
            self.assertIn(provider, capabilities)
        self.assertEqual(result["serverInfo"]["name"], "kelo-query")
        self.assertEqual(self.client.request("shutdown")["result"], None)
        self.client.notify("exit")
        self.assertEqual(self.client.wait(), 0)

    def test_exit_without_shutdown_is_1(self):
        self.initialized().notify("exit")
        self.assertEqual(self.client.wait(), 1)

    def test_end_of_input_ends_the_server(self):
        self.initialized().close_input()
        self.assertEqual(self.client.wait(), 1)

    def test_end_of_input_after_shutdown_is_0(self):
        self.initialized().request("shutdown")
        self.client.close_input()
        self.assertEqual(self.client.wait(), 0)

    def test_a_request_after_shutdown_is_refused(self):
        self.initialized().request("shutdown")
        response = self.client.request("textDocument/hover", {})
        self.assertEqual(response["error"]["code"], -32600)


class Errors(Server):
    def test_a_request_before_initialize_is_32002_and_initialize_still_works(self):
        response = self.client.request("textDocument/hover", {})
        self.assertEqual(response["error"]["code"], -32002)
        self.assertIn("result", self.client.initialize())

    def test_an_unknown_method_is_32601(self):
        response = self.initialized().request("textDocument/rename", {})
        self.assertEqual(response["error"]["code"], -32601)

    def test_an_unknown_notification_is_passed_over(self):
        self.initialized().notify("$/setTrace", {"value": "off"})
        self.assertEqual(self.client.request("shutdown")["result"], None)
        self.assertEqual(self.client.notifications, [])

    def test_malformed_json_is_32700_and_the_server_goes_on(self):
        client = self.initialized()
        for body in (b"{\"jsonrpc\": \"2.0\", \"id\": 7, \"method\":", b"\xff\xfe not json"):
            client.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
            response = client.receive()
            self.assertEqual(response["error"]["code"], -32700)
            self.assertIsNone(response["id"])
        self.assertEqual(client.end(), 0)

    def test_a_notification_it_cannot_take_is_logged(self):
        client = self.initialized()
        client.notify("textDocument/didChange", {"textDocument": {"uri": "file:///never-opened.ini"},
                                                 "contentChanges": [{"text": ""}]})
        logged = client.receive()
        self.assertEqual(logged["method"], "window/logMessage")
        self.assertIn("is not open", logged["params"]["message"])

    def test_bad_parameters_are_32602(self):
        response = self.initialized().request("textDocument/hover", {"textDocument": {}})
        self.assertEqual(response["error"]["code"], -32602)

    def ends_cleanly(self, data, reason):
        """The server's peak memory once it ended."""
        self.client.write(data)
        self.client.close_input()
        status, peak = self.client.wait_measured()
        self.assertEqual(status, 2)
        time.sleep(0.1)
        self.assertRegex(self.client.stderr.decode(), "^kelo-query: lsp: " + reason)
        return peak

    def test_a_truncated_message_ends_the_server(self):
        self.initialized()
        peak = self.ends_cleanly(b"Content-Length: 200000000\r\n\r\n{\"jsonrpc\":",
                                 "the input ends 11 bytes into a message")
        # Nothing near the 200 MB claimed is allocated.
        if MEMORY_MEASURED:
            self.assertLess(peak, 100 << 20)

    def test_an_absurd_content_length_ends_the_server(self):
        self.initialized()
        self.ends_cleanly(b"Content-Length: 99999999999999999999999999\r\n\r\n{}", "a message's Content-Length is over")

    def test_a_header_without_content_length_ends_the_server(self):
        self.ends_cleanly(b"Content-Type: x\r\n\r\n{}", "a message's header has no Content-Length")


class Documents(Server):
    def test_diagnostics_are_checks_findings_on_their_lines_in_utf16(self):
        client = self.initialized()
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "broken.ini")
            pathlib.Path(path).write_text(BROKEN)
            checked = run_tool("check", path).stdout.decode().splitlines()
            diagnostics = client.open(uri_of(path), BROKEN)["diagnostics"]
        expected = [line.split(":", 1)[1] for line in checked]
        got = ["%d: %s: %s" % (d["range"]["start"]["line"] + 1, "error" if d["severity"] == 1 else "warning",
                               d["message"]) for d in diagnostics]
        self.assertEqual(got, expected)
        self.assertTrue(all(d["source"] == "kelo-query" for d in diagnostics))
        # The misspelt key is marked; the line of no kind whole, its end counted in
        # UTF-16 code units: 12 for "loose words ", 2 for the emoji.
        ranges = {d["range"]["start"]["line"]: d["range"] for d in diagnostics}
        self.assertEqual(ranges[2], {"start": {"line": 2, "character": 0}, "end": {"line": 2, "character": 10}})
        self.assertEqual(ranges[4], {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 14}})

    def test_a_cr_inside_a_line_keeps_the_later_findings_on_their_lines(self):
        client = self.initialized()
        # The reader's line 2 is the editor's lines 1 and 2; "loose" is the editor's line 3.
        diagnostics = client.open("file:///cr.ini", "[A]\nFriendlyName = X\rDeviceType = UVC\nloose\n")["diagnostics"]
        self.assertEqual([d["range"]["start"]["line"] for d in diagnostics], [1, 3])
        self.assertEqual(diagnostics[0]["range"]["end"], {"line": 1, "character": 12})

    def test_crlf_in_a_message_and_in_the_table_keeps_its_bytes(self):
        # A message's JSON may hold CRLF between its tokens: a system that turned it
        # into LF on the way in would read past the message's end.
        client = self.initialized()
        table = "[A]\r\nDeviceTyep = UVC\r\n"
        client.send({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {
            "uri": "file:///crlf.ini", "languageId": "ini", "version": 1, "text": table}}}, line_end=b"\r\n")
        diagnostics = client.diagnostics("file:///crlf.ini")["diagnostics"]
        self.assertEqual([d["range"] for d in diagnostics],
                         [{"start": {"line": 1, "character": 0}, "end": {"line": 1, "character": 10}}])
        edits = client.request("textDocument/formatting", {"textDocument": {"uri": "file:///crlf.ini"},
                                                          "options": {"tabSize": 4, "insertSpaces": True}})["result"]
        self.assertEqual(edits[0]["newText"], "[A]\nDeviceTyep = UVC\n")
        self.assertEqual(client.end(), 0)

    def test_the_text_in_the_editor_counts_not_the_file(self):
        client = self.initialized()
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "devices.ini")
            pathlib.Path(path).write_text(BROKEN)
            self.assertEqual(client.open(uri_of(path), SAMPLE)["diagnostics"], [])

    def test_diagnostics_follow_each_change_and_clear_on_close(self):
        client = self.initialized()
        uri = "file:///lab/devices.ini"
        self.assertEqual(len(client.open(uri, SAMPLE)["diagnostics"]), 0)
        changed = client.change(uri, SAMPLE + "[X]\nDeviceTyep = UVC\n", 2)
        self.assertEqual(changed["version"], 2)
        self.assertEqual([d["message"] for d in changed["diagnostics"]],
                         ['unknown key "DeviceTyep"; did you mean "DeviceType"?'])
        self.assertEqual(client.change(uri, SAMPLE, 3)["diagnostics"], [])
        client.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        self.assertEqual(client.diagnostics(uri)["diagnostics"], [])
        self.assertEqual(client.request("textDocument/hover", {"textDocument": {"uri": uri},
                                                               "position": {"line": 0, "character": 0}})["error"]["code"], -32602)

    def test_a_table_the_store_refuses_whole_is_one_error(self):
        diagnostics = self.initialized().open("file:///cr-only.ini", "[A]\rDeviceType = UVC\r")["diagnostics"]
        self.assertEqual(len(diagnostics), 1)
        self.assertRegex(diagnostics[0]["message"], "^the store refuses this table whole: ")


class Formatting(Server):
    def format(self, text):
        client = self.initialized()
        uri = "file:///lab/review.ini"
        client.open(uri, text)
        return client.request("textDocument/formatting", {"textDocument": {"uri": uri},
                                                          "options": {"tabSize": 4, "insertSpaces": True}})

    def test_gives_fmts_layout_of_the_editors_text(self):
        text = pathlib.Path("tests/tools/tables/review_new.ini").read_text()
        laid_out = run_tool("fmt", "-", input=text.encode()).stdout.decode()
        edits = self.format(text)["result"]
        self.assertEqual(len(edits), 1)
        self.assertEqual(apply_edits(text, edits), laid_out)

    def test_a_table_in_its_layout_takes_no_edit(self):
        self.assertEqual(self.format(SAMPLE)["result"], [])

    def test_where_fmt_refuses_an_error_carries_the_reason(self):
        error = self.format("[A]\rDeviceType = UVC\r")["error"]
        self.assertEqual(error["code"], -32803)
        self.assertRegex(error["message"], "is not laid out: .*CR")


class Hover(Server):
    def hover(self, text, line, character, path="lab.ini"):
        client = self.initialized()
        uri = uri_of(path)
        client.open(uri, text)
        response = client.request("textDocument/hover", {"textDocument": {"uri": uri},
                                                         "position": {"line": line, "character": character}})
        result = response["result"]
        return None if result is None else result["contents"]["value"]

    def test_on_a_section_header_the_querys_answers(self):
        # Two devices of one name: the by-name answers come from the first, as the query's do.
        text = SAMPLE + "\n[USB\\VID_F1A0&PID_0999]\nFriendlyName = Example Stick HD\nDeviceType = General\n"
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "lab.ini")
            pathlib.Path(path).write_text(text)
            section = "USB\\VID_F1A0&PID_0999"
            asked = run_tool("--table", path, section).stdout.decode()
            line = text.splitlines().index("[" + section + "]")
            hover = self.hover(text, line, 3, path)
        self.assertIn("```text\n" + asked + "```", hover)
        self.assertIn("IsNoCrossbarDevice", hover)

    def test_on_a_section_never_reached(self):
        hover = self.hover("[A]\nDeviceType = UVC\n[a]\nDeviceType = General\n", 2, 1)
        self.assertIn("Never reached: [A] on line 1", hover)
        self.assertRegex(hover, "IsKeloUVCDevice +yes")

    def test_on_a_key_its_meaning_and_exports(self):
        hover = self.hover("[A]\nDeviceType = UVC\n", 1, 3)
        self.assertIn("exactly `UVC`: a UVC device", hover)
        self.assertIn("`IsKeloUVCDevice`", hover)

    def test_on_an_unknown_key(self):
        self.assertIn("never reads", self.hover("[A]\nColour = red\n", 1, 2))

    def test_on_a_latency_field_how_it_is_read(self):
        text = "[A]\nLatency = H264_1280x720>60_1920x1080>80;MJPG/YUY2_1920x1080>33\n"
        field = self.hover(text, 1, text.splitlines()[1].index("1920x1080>80") + 2)
        self.assertIn("resolution field `1920x1080>80`", field)
        self.assertIn("GetDeviceLatency(H264, 1920x1080) = 800000", field)
        formats = self.hover(text, 1, text.splitlines()[1].index("MJPG/") + 1)
        self.assertIn("serves MJPG YUY2", formats)
        self.assertIn("GetDeviceLatency(YUY2, 1920x1080) = 330000", formats)

    def test_on_a_comment_nothing(self):
        self.assertIsNone(self.hover("; a comment\n[A]\n", 0, 2))


class Completion(Server):
    def complete(self, text, line, character):
        client = self.initialized()
        client.open("file:///c.ini", text)
        return client.request("textDocument/completion", {"textDocument": {"uri": "file:///c.ini"},
                                                          "position": {"line": line, "character": character}})["result"]["items"]

    def test_where_a_key_goes_the_keys_with_their_meanings(self):
        items = {item["label"]: item for item in self.complete("[A]\nDev\n", 1, 3)}
        self.assertIn("DeviceType", items)
        self.assertIn("Latency", items)
        self.assertIn("UVC", items["DeviceType"]["documentation"]["value"])
        self.assertIn("IsKeloUVCDevice", items["DeviceType"]["detail"])

    def test_after_devicetype_its_words(self):
        self.assertEqual([item["label"] for item in self.complete("[A]\nDeviceType = \n", 1, 13)], ["UVC", "General"])

    def test_in_a_section_header_nothing(self):
        self.assertEqual(self.complete("[A\n", 0, 2), [])


class CodeActions(Server):
    def test_a_quick_fix_for_each_finding_with_a_suggestion(self):
        client = self.initialized()
        uri = "file:///broken.ini"
        diagnostics = client.open(uri, BROKEN)["diagnostics"]
        everything = {"start": {"line": 0, "character": 0}, "end": {"line": 9, "character": 0}}
        actions = client.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": everything,
                                                            "context": {"diagnostics": diagnostics}})["result"]
        self.assertEqual([a["title"] for a in actions],
                         ['Write the key as "DeviceType"', 'Write the value as "\U0001F600 TRUE"'])
        self.assertTrue(all(a["kind"] == "quickfix" for a in actions))
        edits = [edit for action in actions for edit in action["edit"]["changes"][uri]]
        # The value's range ends after the emoji, in UTF-16 code units.
        self.assertEqual(edits[1]["range"], {"start": {"line": 3, "character": 13}, "end": {"line": 3, "character": 20}})
        fixed = apply_edits(BROKEN, edits)
        messages = [d["message"] for d in client.change(uri, fixed, 2)["diagnostics"]]
        self.assertFalse(any("DeviceTyep" in m or "MultiAudio" in m for m in messages), messages)

    def test_none_outside_the_range(self):
        client = self.initialized()
        uri = "file:///broken.ini"
        client.open(uri, BROKEN)
        line0 = {"start": {"line": 0, "character": 0}, "end": {"line": 0, "character": 3}}
        self.assertEqual(client.request("textDocument/codeAction", {"textDocument": {"uri": uri}, "range": line0,
                                                                   "context": {"diagnostics": []}})["result"], [])


class Size(Server):
    def test_a_table_of_50000_sections_in_memory_in_proportion(self):
        if SANITIZED:
            self.skipTest("sizes are measured in a build without a sanitizer")
        lines = []
        for number in range(50000):
            lines.append("[USB\\VID_%04X&PID_%04X]" % (number // 65536 + 0xF000, number % 65536))
            lines.append("FriendlyName = Example Device %d with a name long enough" % number)
            lines.append("DeviceType = UVC")
            lines.append("StreamEngineName = Example Stream Engine of a long name %d" % number)
            lines.append("Latency = " + ";".join("%s_1280x720>%d_1920x1080>%d" % (f, 30 + number % 7, 60)
                                                 for f in ("H264", "MJPG", "YUY2", "UYUV")))
            lines.append("DeviceTyep = UVC" if number % 100 == 0 else "SdiSource = 0")
            lines.append("")
        text = "\n".join(lines)
        while len(text) < 13 * 1000 * 1000:
            text += "; padding comment to bring the table to the size of a large one\n"
        client = self.initialized()
        started = time.monotonic()
        diagnostics = client.open("file:///large.ini", text)["diagnostics"]
        served = time.monotonic() - started
        self.assertEqual(len(diagnostics), 500)
        client.request("shutdown")
        client.notify("exit")
        status, peak = client.wait_measured()
        self.assertEqual(status, 0)
        if MEMORY_MEASURED:
            self.assertLess(peak, 12 * len(text), "peak %d bytes for a table of %d" % (peak, len(text)))
        # For the record, not a limit: the time of check on the same text.
        started = time.monotonic()
        run_tool("check", "-", input=text.encode())
        print("\n%d bytes: diagnostics in %.2f s, check in %.2f s, peak %d MB"
              % (len(text), served, time.monotonic() - started, peak >> 20), file=sys.stderr)


def main():
    global TOOL, EMULATED, MEMORY_MEASURED, SANITIZED
    arguments = sys.argv[1:]
    split = arguments.index("--")
    emulator, tool = arguments[:split], arguments[split + 1:]
    if emulator and emulator[0] == "--emulator":
        emulator = emulator[1:]
    TOOL = emulator + tool
    EMULATED = bool(emulator)
    libraries = "" if EMULATED else subprocess.run(["ldd", tool[0]], capture_output=True, text=True).stdout
    SANITIZED = "libasan" in libraries or "libtsan" in libraries
    MEMORY_MEASURED = not EMULATED and not SANITIZED
    # The pipes of a server a test killed are closed with it.
    warnings.simplefilter("ignore", ResourceWarning)
    unittest.main(argv=[sys.argv[0], "-v"])


if __name__ == "__main__":
    main()
