#pragma once

// What the tests of norvane-cli share: running the built program as a separate process, and a
// strict RFC 4180 reader for the CSV it (and the grids' "Save as CSV...") writes.
// The including target defines NORVANE_CLI_PATH, the path of the built program.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct CliRun
{
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// The program with these arguments: its exit status, standard output and standard error.
inline CliRun RunCli(const std::vector<std::string>& args)
{
    char errPath[] = "/tmp/norvane-cli-test-XXXXXX";
    const int fd = mkstemp(errPath);
    if (fd < 0)
        return {};
    close(fd);
    std::string command = ShellQuoted(NORVANE_CLI_PATH);
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    command += " 2>" + ShellQuoted(errPath);

    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 65536> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath, std::ios::binary);
    std::ostringstream text;
    text << err.rdbuf();
    run.err = text.str();
    std::remove(errPath);
    return run;
}

// A strict RFC 4180 reader: fields separated by commas, records ended by CR LF, a quoted field
// may hold commas, CR, LF and doubled quotes. Anything else (a bare LF, a quote inside an
// unquoted field, text after a closing quote, a missing final CR LF) fails the test.
inline std::vector<std::vector<std::string>> ReadCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (text[i] == '"') {
            ++i;
            while (true) {
                if (i >= n) {
                    ADD_FAILURE() << "unterminated quoted field";
                    return records;
                }
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') {
                    ADD_FAILURE() << "quote inside an unquoted field at " << i;
                    return records;
                }
                field += text[i++];
            }
        }
        if (i < n && text[i] == ',') {
            record.push_back(std::move(field));
            field.clear();
            ++i;
            continue;
        }
        if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            i += 2;
            continue;
        }
        ADD_FAILURE() << "record not ended by CR LF at " << i;
        return records;
    }
    if (!field.empty() || !record.empty())
        ADD_FAILURE() << "last record not ended by CR LF";
    return records;
}
