// SPDX-License-Identifier: MIT
// The stack protector of the Windows binaries, without libssp: the guard gets a value of
// its own in each process, and an overrun buffer ends the process at once with
// STATUS_STACK_BUFFER_OVERRUN (stack_overrun_child.cpp), past every handler.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/stack_protector/stack_guard.h"

namespace {

struct ChildRun {
    DWORD exitStatus = 0;
    std::string output;
};

// Runs the overrunning child, with its standard output read through a pipe.
ChildRun RunOverrunChild() {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine = L"\"" KELO_OVERRUN_CHILD L"\"";
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    ChildRun run;
    if (!started) {
        ADD_FAILURE() << "cannot start " << KELO_OVERRUN_CHILD_NARROW << ": " << GetLastError();
        CloseHandle(readEnd);
        return run;
    }
    char chunk[256];
    DWORD read = 0;
    while (ReadFile(readEnd, chunk, sizeof(chunk), &read, nullptr) && read > 0) {
        run.output.append(chunk, read);
    }
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitStatus);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

// Catches a start-up that never gives the guard its value, or gives it 0.
TEST(StackProtector, GuardIsNotTheDefault) {
    EXPECT_NE(__stack_chk_guard, kelo::kDefaultStackGuard);
    EXPECT_NE(__stack_chk_guard, 0U);
}

// Catches a __stack_chk_fail that returns, unwinds, or raises an exception that a
// handler can take (the child's crash handler would exit with 99), and a guard that
// every process shares.
TEST(StackProtector, OverrunEndsTheProcessWithFastFail) {
    const ChildRun run = RunOverrunChild();
    EXPECT_EQ(run.exitStatus, static_cast<DWORD>(STATUS_STACK_BUFFER_OVERRUN))
        << std::hex << "exit status 0x" << run.exitStatus << "\n"
        << run.output;
    const std::uintptr_t childGuard = std::stoull(run.output, nullptr, 16);
    EXPECT_NE(childGuard, kelo::kDefaultStackGuard);
    EXPECT_NE(childGuard, __stack_chk_guard);
    EXPECT_EQ(run.output.find("returned"), std::string::npos) << run.output;
}

}  // namespace
