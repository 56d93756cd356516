// Tamble: runs its arguments as one child process that shares Tamble's standard
// input, output and error, and waits for it. Exit code 1 when the child ran
// (whatever its own result), 0 when nothing could be started. Tamble writes nothing
// itself: everything on the streams comes from the child.
#include <cerrno>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char* argv[])
{
    if (argc < 2)
        return 0;
    // The arguments go to the child as they are, one by one: no command line is
    // rebuilt, so blanks and quotes inside an argument need no escaping.
    pid_t child = 0;
    if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0)
        return 0;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return 1;
}
