#pragma once
// A program of the build started as a process of its own, as Windows or a screen-saver host
// starts it: its command line quoted by the rules the C runtime reads it back by, its standard
// output and error into a file that the test reads, and the process ended at the end of the
// scope when it still runs.
#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/ProgramFolder.h"

namespace test_support {

// A program's path given relative to the folder of the test program itself.
inline std::string BesideTest(const std::string& relative) { return ProgramFolder() + "\\" + relative; }

// One argument as the C runtime splits a command line: quoted, with the backslashes before a quote
// doubled and the quote escaped.
inline std::string QuotedArgument(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args) {
    char folder[MAX_PATH + 1] = {};
    char name[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    GetTempFileNameA(folder, "vel", 0, name);
    outputPath_ = name;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    output_ = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    std::string line = QuotedArgument(program);
    for (const std::string& arg : args) line += " " + QuotedArgument(arg);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output_;
    startup.hStdError = output_;
    if (output_ == INVALID_HANDLE_VALUE ||
        !CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process_)) {
      throw std::runtime_error("cannot start " + line + " (error " + std::to_string(GetLastError()) + ")");
    }
    CloseHandle(process_.hThread);
  }
  ~ChildProcess() {
    if (Running()) TerminateProcess(process_.hProcess, 99);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hProcess);
    CloseHandle(output_);
    DeleteFileA(outputPath_.c_str());
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  DWORD Id() const { return process_.dwProcessId; }
  bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  // The exit status, or none when the process still runs after milliseconds.
  std::optional<DWORD> WaitExit(DWORD milliseconds) const {
    if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return status;
  }
  // What the process wrote so far, standard output and error together.
  std::string Output() const {
    HANDLE file = CreateFileA(outputPath_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      text.append(buffer, got);
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return text;
  }

 private:
  std::string outputPath_;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION process_{};
};

}  // namespace test_support
