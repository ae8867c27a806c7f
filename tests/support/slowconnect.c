/* Preloaded into the game by the tests of its start on a busy display: each
 * connection to a local socket waits a few milliseconds once made, before the
 * program goes on to introduce itself, as a program does that loses its
 * processor at that moment on a loaded machine. An X server that resets
 * meanwhile, because its last other client left, drops the connection. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sys/socket.h>
#include <time.h>

typedef int (*ConnectFunction)(int, const struct sockaddr*, socklen_t);

static const struct timespec lostProcessor = {0, 5 * 1000 * 1000};

int connect(int socket, const struct sockaddr* address, socklen_t length) {
  static ConnectFunction realConnect;
  if (realConnect == NULL) realConnect = (ConnectFunction)dlsym(RTLD_NEXT, "connect");
  int result = realConnect(socket, address, length);
  if (result == 0 && address->sa_family == AF_UNIX) nanosleep(&lostProcessor, NULL);
  return result;
}
