// SPDX-License-Identifier: MIT
// kelo_msvc_eh_guarded_call(call, context, taken): calls call(context) in a frame whose
// language handler (kelo_msvc_eh_guarded_call_handler, guarded_call.cpp) takes a
// Microsoft C++ exception that leaves the call. Returns 0 when the call returns; an
// unwinding that the handler starts resumes at kelo_msvc_eh_guarded_call_resume with
// the handler's outcome in rax.
//
// The frame: 32 bytes of home space for the callee, then `taken` at offset 32, where
// the handler finds it from the frame's address; 8 more keep rsp 16-byte aligned.

    .text
    .p2align 4
    .globl kelo_msvc_eh_guarded_call
    .globl kelo_msvc_eh_guarded_call_resume
    .def kelo_msvc_eh_guarded_call; .scl 2; .type 32; .endef
    .seh_proc kelo_msvc_eh_guarded_call
kelo_msvc_eh_guarded_call:
    .seh_handler kelo_msvc_eh_guarded_call_handler, @except
    subq $40, %rsp
    .seh_stackalloc 40
    .seh_endprologue
    movq %r8, 32(%rsp)
    movq %rcx, %rax
    movq %rdx, %rcx
    callq *%rax
    xorl %eax, %eax
kelo_msvc_eh_guarded_call_resume:
    addq $40, %rsp
    retq
    .seh_endproc
