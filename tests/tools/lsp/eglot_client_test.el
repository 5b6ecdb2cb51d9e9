;;; eglot_client_test.el --- kelo-query lsp in Emacs's eglot -*- lexical-binding: t -*-
;; SPDX-License-Identifier: MIT
;; kelo-query lsp in another real editor's client: Emacs 28 with Debian's elpa-eglot,
;; in batch mode. It opens a table, sees check's finding through flymake, applies the
;; quick fix as eglot applies a workspace edit, hovers, completes and formats.
;;   KELO_QUERY=<tool> emacs --batch -l eglot_client_test.el
(package-initialize)
(require 'eglot)
(require 'cl-lib)

(defvar kelo-failures 0)

(defun kelo-check (ok what)
  (message "%s: %s" (if ok "ok" "FAILED") what)
  (unless ok (setq kelo-failures (1+ kelo-failures))))

(defun kelo-wait-for (predicate)
  (let ((deadline (+ (float-time) 20)))
    (while (and (< (float-time) deadline) (not (funcall predicate)))
      (accept-process-output nil 0.05)))
  (funcall predicate))

(defun kelo-request (method)
  (eglot--signal-textDocument/didChange)
  (jsonrpc-request (eglot-current-server) method (eglot--TextDocumentPositionParams)))

;; As docs/editors.md sets it up: a mode of its own for tables.
(define-derived-mode kelo-device-table-mode conf-windows-mode "Device table")
(add-to-list 'eglot-server-programs `(kelo-device-table-mode ,(getenv "KELO_QUERY") "lsp"))

(let* ((folder (make-temp-file "kelo-eglot" t))
       (file (expand-file-name "devices-lab.ini" folder)))
  (with-temp-file file
    (insert "[USB\\VID_F1A0&PID_0C01]\n  FriendlyName   =  Lab Cam\nDeviceTyep=UVC\n\n"))
  (find-file file)
  (kelo-device-table-mode)
  (apply #'eglot (eglot--guess-contact))
  (kelo-check (kelo-wait-for #'eglot-current-server) "eglot starts the server")

  (kelo-check (kelo-wait-for #'flymake-diagnostics) "a diagnostic arrives")
  (let ((diagnostic (car (flymake-diagnostics))))
    (kelo-check (and diagnostic (string-suffix-p "unknown key \"DeviceTyep\"; did you mean \"DeviceType\"?"
                                                 (flymake-diagnostic-text diagnostic)))
                "with check's message")
    (kelo-check (and diagnostic (= (line-number-at-pos (flymake-diagnostic-beg diagnostic)) 3))
                "on the misspelt key's line"))

  (goto-char (point-min))
  (forward-line 2)
  (let ((action (car (eglot-code-actions (line-beginning-position) (line-end-position) "quickfix"))))
    (kelo-check (equal (plist-get action :title) "Write the key as \"DeviceType\"") "a quick fix")
    (when action (eglot--apply-workspace-edit (plist-get action :edit))))
  (kelo-check (equal (buffer-substring (line-beginning-position) (line-end-position)) "DeviceType=UVC")
              "the fix rewrites the key")
  (eglot--signal-textDocument/didChange)
  (kelo-check (kelo-wait-for (lambda () (null (flymake-diagnostics)))) "the diagnostic goes")

  (goto-char (point-min))
  (forward-char 2)
  (let ((hover (kelo-request :textDocument/hover)))
    (kelo-check (string-match-p "IsKeloUVCDevice +yes" (plist-get (plist-get hover :contents) :value))
                "hover on the section shows the answers"))

  (goto-char (point-min))
  (forward-line 3)
  (let ((items (plist-get (kelo-request :textDocument/completion) :items)))
    (kelo-check (cl-find "DeviceType" items :key (lambda (item) (plist-get item :label)) :test #'equal)
                "completion offers the keys"))

  (eglot-format-buffer)
  (kelo-check (equal (buffer-string) "[USB\\VID_F1A0&PID_0C01]\nFriendlyName = Lab Cam\nDeviceType = UVC\n")
              (format "formatting lays the table out: %S" (buffer-string)))

  (eglot-shutdown (eglot-current-server))
  (set-buffer-modified-p nil)
  (delete-directory folder t)
  (kill-emacs (if (= kelo-failures 0) 0 1)))
