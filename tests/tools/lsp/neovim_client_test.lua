-- SPDX-License-Identifier: MIT
-- kelo-query lsp in a real editor's client: Neovim's own (0.7), headless. It opens a
-- table, sees check's finding as a diagnostic, applies the quick fix, hovers over the
-- section header and a key, completes a key and a DeviceType word, and formats.
--   KELO_QUERY=<tool> nvim --headless --clean -c "luafile neovim_client_test.lua"
local tool = os.getenv("KELO_QUERY")
local failures = 0

-- A table not laid out, with a misspelt key on its line 3.
local table_path = vim.fn.tempname() .. "-devices.ini"
local file = assert(io.open(table_path, "w"))
file:write("[USB\\VID_F1A0&PID_0C01]\n  FriendlyName   =  Example Cam\nDeviceTyep=UVC\n\n")
file:close()

local function check(condition, what)
  if condition then
    io.stderr:write("ok: " .. what .. "\n")
  else
    failures = failures + 1
    io.stderr:write("FAILED: " .. what .. "\n")
  end
end

local function finish()
  vim.cmd(failures == 0 and "qall!" or "cquit! 1")
end

vim.cmd("edit " .. vim.fn.fnameescape(table_path))
local buf = vim.api.nvim_get_current_buf()
local client_id = vim.lsp.start_client({ name = "kelo-query", cmd = { tool, "lsp" },
                                         root_dir = vim.fn.fnamemodify(table_path, ":h") })
check(client_id ~= nil, "the client starts the server")
vim.lsp.buf_attach_client(buf, client_id)
local client = vim.lsp.get_client_by_id(client_id)

-- The diagnostic of the misspelt key, on its line (the table's line 3).
vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20)
local diagnostics = vim.diagnostic.get(buf)
check(#diagnostics == 1, "one diagnostic, got " .. #diagnostics)
if #diagnostics > 0 then
  check(diagnostics[1].lnum == 2 and diagnostics[1].col == 0, "on the misspelt key")
  check(diagnostics[1].severity == vim.diagnostic.severity.ERROR, "as an error")
  check(diagnostics[1].message == 'unknown key "DeviceTyep"; did you mean "DeviceType"?',
        "with check's message: " .. diagnostics[1].message)
end

local function at(line, character)
  return { textDocument = vim.lsp.util.make_text_document_params(buf),
           position = { line = line, character = character } }
end

-- The quick fix, applied as the client applies a workspace edit.
local params = { textDocument = vim.lsp.util.make_text_document_params(buf),
                 range = { start = { line = 2, character = 0 }, ["end"] = { line = 2, character = 3 } },
                 context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(buf, 2) } }
local actions = client.request_sync("textDocument/codeAction", params, 10000, buf)
local action = actions and actions.result and actions.result[1]
check(action ~= nil and action.title == 'Write the key as "DeviceType"', "a quick fix is offered")
if action then
  vim.lsp.util.apply_workspace_edit(action.edit, client.offset_encoding)
  check(vim.api.nvim_buf_get_lines(buf, 2, 3, false)[1] == "DeviceType=UVC", "the fix rewrites the key")
  vim.wait(10000, function() return #vim.diagnostic.get(buf) == 0 end, 20)
  check(#vim.diagnostic.get(buf) == 0, "the diagnostic goes once the text is fixed")
end

-- Hover on the section header: the query's answers; on a key: its meaning.
local hover = client.request_sync("textDocument/hover", at(0, 2), 10000, buf)
local contents = hover and hover.result and hover.result.contents.value or ""
check(contents:find("IsKeloUVCDevice%s+yes") ~= nil, "hover on the section shows the answers")
hover = client.request_sync("textDocument/hover", at(2, 3), 10000, buf)
contents = hover and hover.result and hover.result.contents.value or ""
check(contents:find("a UVC device", 1, true) ~= nil, "hover on the key shows its meaning")

-- Completion where a key goes, and after DeviceType's "=".
local completion = client.request_sync("textDocument/completion", at(3, 0), 10000, buf)
local labels = {}
for _, item in ipairs(completion and completion.result and completion.result.items or {}) do
  labels[item.label] = true
end
check(labels["StreamEngineName"] and labels["Latency"], "the keys are offered")
completion = client.request_sync("textDocument/completion", at(2, 11), 10000, buf)
local words = {}
for _, item in ipairs(completion and completion.result and completion.result.items or {}) do
  table.insert(words, item.label)
end
check(table.concat(words, " ") == "UVC General", "DeviceType's words: " .. table.concat(words, " "))

-- Formatting, applied as the client applies it: fmt's layout.
vim.lsp.buf.formatting_sync(nil, 10000)
local lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
check(table.concat(lines, "\n") == "[USB\\VID_F1A0&PID_0C01]\nFriendlyName = Example Cam\nDeviceType = UVC",
      "formatting lays the table out: " .. table.concat(lines, "|"))

vim.lsp.stop_client(client_id)
os.remove(table_path)
finish()
