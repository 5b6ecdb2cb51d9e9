// SPDX-License-Identifier: MIT
// kelo_msvc_eh_releasing_call(call, context, release): calls call(context) in a frame
// whose language handler (kelo_msvc_eh_releasing_call_handler, releasing_call.cpp)
// runs `release` when an unwinding passes the frame. It takes no exception: the
// handler is called only as frames are unwound, never while a handler is looked for.
//
// The frame: 32 bytes of home space for the callee, then `release` at offset 32, where
// the handler finds it from the frame's address; 8 more keep rsp 16-byte aligned.

    .text
    .p2align 4
    .globl kelo_msvc_eh_releasing_call
    .def kelo_msvc_eh_releasing_call; .scl 2; .type 32; .endef
    .seh_proc kelo_msvc_eh_releasing_call
kelo_msvc_eh_releasing_call:
    .seh_handler kelo_msvc_eh_releasing_call_handler, @unwind
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    movq %r8, 32(%rsp)
    movq %rcx, %rax
    movq %rdx, %rcx
    callq *%rax
    // The call returns here, not onto the epilogue: an unwinder that finds a frame's
    // address in an epilogue unwinds it without calling its handler.
    nop
    addq $40, %rsp
    retq
    .seh_endproc
