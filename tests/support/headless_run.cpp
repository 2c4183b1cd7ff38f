#include "support/headless_run.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string tool_path(const std::string& relative) {
    return std::string(ORRERIX_ROOT) + "/" + relative;
}

ToolRun run_program(const std::string& program, const std::string& input,
                    const std::vector<std::string>& env, const std::string& workdir,
                    const std::vector<std::string>& args) {
    ToolRun run;
    std::string path = program.empty() || program[0] == '/' ? program : tool_path(program);

    // The inherited environment, with the given entries replacing any of the
    // same name; an entry "NAME" without '=' removes that variable.
    std::vector<std::string> given = env;
    auto name_of = [](const std::string& e) { return e.substr(0, e.find('=')); };
    bool platform_given = false;
    for (const std::string& e : given) platform_given |= name_of(e) == "ORRERIX_PLATFORM";
    if (!platform_given) given.push_back("ORRERIX_PLATFORM=headless");
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& g : given) replaced |= name_of(g) == name_of(entry);
        if (!replaced) environment.push_back(entry);
    }
    for (const std::string& g : given)
        if (g.find('=') != std::string::npos) environment.push_back(g);

    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return run;
    signal(SIGPIPE, SIG_IGN);

    pid_t pid = fork();
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);

    // Feed the script and drain both outputs together, so that neither side
    // blocks on a full pipe however long the script or the transcript.
    size_t written = 0;
    int in_fd = in_pipe[1];
    if (input.empty()) { close(in_fd); in_fd = -1; }
    // Non-blocking, so that a long script is fed in pieces while the
    // transcript is drained; a blocking write of the whole script waits for
    // a program that waits for us to read.
    if (in_fd >= 0) fcntl(in_fd, F_SETFL, O_NONBLOCK);
    fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
    fcntl(err_pipe[0], F_SETFL, O_NONBLOCK);
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        pollfd fds[3];
        int n = 0;
        if (out_open) fds[n++] = {out_pipe[0], POLLIN, 0};
        if (err_open) fds[n++] = {err_pipe[0], POLLIN, 0};
        if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
        if (poll(fds, n, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == in_fd) {
                ssize_t k = write(in_fd, input.data() + written, input.size() - written);
                if (k > 0) written += size_t(k);
                bool failed = k < 0 && errno != EAGAIN && errno != EINTR;
                if (failed || written == input.size()) { close(in_fd); in_fd = -1; }
                continue;
            }
            char buf[65536];
            ssize_t k = read(fds[i].fd, buf, sizeof buf);
            if (k > 0) {
                (fds[i].fd == out_pipe[0] ? run.out : run.err).append(buf, size_t(k));
            } else if (k == 0 || (errno != EAGAIN && errno != EINTR)) {
                (fds[i].fd == out_pipe[0] ? out_open : err_open) = false;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
