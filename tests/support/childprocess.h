#pragma once

// A child program run by the tests with a plain fork and exec. QProcess starts
// its child by a clone that shares the test's memory until the exec; what the
// child runs in between changes the thread sanitizer's bookkeeping of the
// whole test process, which then reports races on every lock-guarded queue of
// every later test. A fork gives the child memory of its own.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace testsupport {

struct ChildRun {
    bool finished = false;     // ended on its own within the time
    bool normalExit = false;   // ended by exit, not by a signal
    int exitCode = -1;
    QByteArray output;         // its standard output (and its errors when merged)
};

/** Runs `program` (a path, or a name looked up on PATH) with `args` and the
 *  test's environment plus `extraEnv` ("NAME=value"), reading its output;
 *  a child still running after `timeoutMs` is killed. */
inline ChildRun runChild(const QString &program, const QStringList &args, const QStringList &extraEnv = {},
                         int timeoutMs = 60000, bool mergeErrors = false)
{
    ChildRun run;
    // the texts stay alive in `text` while exec reads the pointers
    auto pointers = [](std::vector<QByteArray> &text) {
        std::vector<char *> p;
        for (QByteArray &t : text)
            p.push_back(t.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<QByteArray> argText{program.toLocal8Bit()};
    for (const QString &a : args)
        argText.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envText;
    for (char **e = environ; *e; ++e)
        envText.emplace_back(*e);
    for (const QString &e : extraEnv)
        envText.push_back(e.toLocal8Bit());
    std::vector<char *> argv = pointers(argText), envp = pointers(envText);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (mergeErrors)
            dup2(out[1], STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto left = [&] {
        return int(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count()));
    };
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, left()) <= 0)
            break;   // the time is up
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;   // the child closed its output
        run.output.append(buffer, qsizetype(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (left() == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.finished = true;
    run.normalExit = WIFEXITED(status);
    run.exitCode = run.normalExit ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace testsupport
