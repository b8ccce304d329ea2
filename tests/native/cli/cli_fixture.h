// Runs the console front end on the fake platform and keeps what it wrote and read.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "platform/fake/fake_platform.h"

namespace zentu::testing_cli {

struct CliOutcome {
    int exitCode = -1;
    std::wstring out;
    std::wstring err;
    int linesRead = 0;
};

// answers are the lines the console "types" when asked; after them the input is at its end.
inline CliOutcome RunCliOn(FakePlatform& fake, std::vector<std::wstring> args, std::deque<std::wstring> answers = {}) {
    CliOutcome outcome;
    ConsoleStreams console;
    console.out = [&outcome](const std::wstring& text) { outcome.out += text; };
    console.err = [&outcome](const std::wstring& text) { outcome.err += text; };
    console.readLine = [&outcome, &answers](std::wstring& line) {
        ++outcome.linesRead;
        if (answers.empty()) return false;
        line = answers.front();
        answers.pop_front();
        return true;
    };
    args.insert(args.begin(), L"zentu-cli.exe");
    outcome.exitCode = RunCli(fake.platform(), args, console);
    return outcome;
}

inline std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace zentu::testing_cli
