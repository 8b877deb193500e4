// A virtual X server of a test's own. The server picks a free display number itself and writes
// it down: numbers chosen here could be taken by another test run's server in between.
#pragma once

#include "waitfor.h"

#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Starts Xvfb with one `screen` ("WxHxDEPTH") and waits until it takes connections; its pid
// (to be killed by the caller), with `display` set to ":N", or with `display` left empty when
// no server could start (the pid is then still the caller's to reap, or -1).
inline pid_t startxvfb(const std::string& screen, std::string& display) {
    display.clear();
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    bool told = false;
    waitfor([&] {
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (!told && poll(&p, 1, 0) > 0 && read(fds[0], &c, 1) == 1)
            c == '\n' ? told = true : (number += c, false);
        return told || pid < 0 || waitpid(pid, nullptr, WNOHANG) != 0;
    });
    close(fds[0]);
    if (told && !number.empty()) display = ":" + number;
    return pid;
}
