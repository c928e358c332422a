#pragma once

// Runs a program as the benches time their peers: started through
// posix_spawn (no shell, no Qt process object in between), standard output
// into a file, timed to its exit.

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

struct SpawnRun
{
    bool started = false;
    int exitStatus = -1; // -1 unless the program exited normally
    double milliseconds = 0;
    long peakKilobytes = 0; // the program's peak resident memory
};

inline SpawnRun spawnRun(const std::vector<std::string> &arguments, const std::string &output)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    SpawnRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    run.started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage = {};
    if (run.started && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    run.peakKilobytes = usage.ru_maxrss;
    run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return run;
}
