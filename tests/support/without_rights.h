// Runs a check in a child process as a user that file permissions bind. The
// tests run as root in CI, and root may read and enter anything, so there the
// child first becomes the unprivileged user nobody.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

inline constexpr uid_t nobodyId = 65534;

// The child's exit status: 0 when the check held, 1 when it did not, 2 when
// the rights could not be dropped; -1 when the child did not end normally.
inline int checkWithoutRights(const std::function<bool()>& check) {
  pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(nobodyId) != 0 || setuid(nobodyId) != 0))
      _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace testing_support
