// Runs a program without a shell and collects what it printed, for tests that hand our output files to
// outside validators or run the committed example scripts. The calling thread waits for the program.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvane::test {

struct ProgramResult {
    int code = -1;       // exit code; -1 when it could not be started or did not exit normally
    std::string output;  // standard output and standard error together
};

// `environment` entries are added to (or replace those of) this process's environment.
inline ProgramResult RunProgram(const std::vector<std::string>& argv,
                                const std::map<std::string, std::string>& environment = {})
{
    int pipeFds[2];
    if (argv.empty() || pipe(pipeFds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    ProgramResult result;
    char buffer[4096];
    ssize_t count;
    while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(count));
    close(pipeFds[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.code = WEXITSTATUS(status);
    return result;
}

// The schemas in tests/fixtures/schemas and the validators that scripts/deps.sh installs.
inline ProgramResult ValidateJson(const std::string& fixtures, const std::string& schema, const std::string& document)
{
    return RunProgram({"python3", fixtures + "/validate-output.py", fixtures + "/schemas/" + schema, document});
}

inline ProgramResult ValidateJunit(const std::string& fixtures, const std::string& document)
{
    return RunProgram({"xmllint", "--noout", "--schema", fixtures + "/schemas/junit.xsd", document});
}

}  // namespace corvane::test
