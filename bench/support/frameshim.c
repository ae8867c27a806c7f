/* Preloaded into a program that shows its frames by copying a whole page onto
 * a video bitmap (as the game does), it notes when each frame reaches the
 * screen, so frames can be timed from outside a program that has no test mode.
 *
 * ZENDRIK_FRAME_LOG names the file written: one line a frame,
 *   <shown> <work>
 * in nanoseconds of CLOCK_MONOTONIC: <shown> when the copy to the screen
 * returned, <work> the time since the main thread last woke from a sleep
 * (the frame's own work, without the wait for the next tick; -1 before the
 * first sleep). Only the main thread's copies and sleeps count; a wait on a
 * condition variable is a sleep too (the game's main loop waits on one while
 * its window shows nothing).
 */
#define _GNU_SOURCE
#include <allegro.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

typedef void (*BlitFunction)(BITMAP*, BITMAP*, int, int, int, int, int, int);
typedef int (*NanosleepFunction)(const struct timespec*, struct timespec*);
typedef int (*ClockNanosleepFunction)(clockid_t, int, const struct timespec*, struct timespec*);
typedef int (*ClockwaitFunction)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);

static FILE* frameLog;
static long long lastWake = -1;
static long framesShown;

static long long monotonicNow(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

static int onMainThread(void) { return syscall(SYS_gettid) == getpid(); }

static void noteFrame(void) {
  long long shown = monotonicNow();
  if (frameLog == NULL) {
    const char* file = getenv("ZENDRIK_FRAME_LOG");
    if (file == NULL || (frameLog = fopen(file, "w")) == NULL) return;
  }
  fprintf(frameLog, "%lld %lld\n", shown, lastWake < 0 ? -1 : shown - lastWake);
  /* The first frame is read at once by the start-up bench, the rest while
   * the soak samples; a second's worth of lines at a time costs nothing. */
  if (framesShown++ % 60 == 0) fflush(frameLog);
}

void blit(BITMAP* source, BITMAP* dest, int sourceX, int sourceY, int destX, int destY, int w, int h) {
  static BlitFunction realBlit;
  if (realBlit == NULL) realBlit = (BlitFunction)dlsym(RTLD_NEXT, "blit");
  realBlit(source, dest, sourceX, sourceY, destX, destY, w, h);
  if (is_video_bitmap(dest) && w == dest->w && h == dest->h && onMainThread()) noteFrame();
}

static void noteWake(void) {
  if (onMainThread()) lastWake = monotonicNow();
}

int nanosleep(const struct timespec* request, struct timespec* remaining) {
  static NanosleepFunction realNanosleep;
  if (realNanosleep == NULL) realNanosleep = (NanosleepFunction)dlsym(RTLD_NEXT, "nanosleep");
  int result = realNanosleep(request, remaining);
  noteWake();
  return result;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request, struct timespec* remaining) {
  static ClockNanosleepFunction realClockNanosleep;
  if (realClockNanosleep == NULL) realClockNanosleep = (ClockNanosleepFunction)dlsym(RTLD_NEXT, "clock_nanosleep");
  int result = realClockNanosleep(clock, flags, request, remaining);
  noteWake();
  return result;
}

int pthread_cond_clockwait(pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock,
                           const struct timespec* deadline) {
  static ClockwaitFunction realClockwait;
  if (realClockwait == NULL) realClockwait = (ClockwaitFunction)dlsym(RTLD_NEXT, "pthread_cond_clockwait");
  int result = realClockwait(condition, mutex, clock, deadline);
  noteWake();
  return result;
}
