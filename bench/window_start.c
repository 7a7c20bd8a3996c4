/* Starts a windowed program on the current X display and prints how long it
 * took until its first top-level window was mapped, and its resident memory
 * (VmRSS and the peak VmHWM) once the window has had a moment to paint. The
 * program is then asked to quit with SIGTERM. Run it on a display without a
 * window manager, where every top-level window maps as a child of the root.
 *   window_start COMMAND [ARG ...]    prints "milliseconds rss_kb hwm_kb" */
#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Seconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

static long StatusKilobytes(pid_t pid, const char *field)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *file = fopen(path, "r");
    long value = -1;
    while (file && fgets(line, sizeof line, file))
        if (strncmp(line, field, strlen(field)) == 0)
            value = atol(line + strlen(field));
    if (file)
        fclose(file);
    return value;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    // A loaded display server may turn a connection away for a moment.
    Display *display = XOpenDisplay(NULL);
    for (int i = 0; !display && i < 40; ++i) {
        usleep(50000);
        display = XOpenDisplay(NULL);
    }
    if (!display)
        return 3;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = Seconds();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0 && Seconds() - start < 20) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && mapped < 0)
                mapped = Seconds();
        }
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(fd, &ready);
        struct timeval wait = {0, 20000};
        if (mapped < 0)
            select(fd + 1, &ready, NULL, NULL, &wait);
    }
    usleep(300000);
    const long rss = StatusKilobytes(child, "VmRSS:");
    const long hwm = StatusKilobytes(child, "VmHWM:");
    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    if (mapped < 0)
        return 1;
    printf("%.2f %ld %ld\n", (mapped - start) * 1000, rss, hwm);
    return 0;
}
