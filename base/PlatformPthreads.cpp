// The search thread wherever POSIX threads exist: Linux and other POSIX
// systems, and the web build, whose pthreads are workers sharing one memory
// (see base/Platform.h). The one-threaded web build has fibers instead
// (base/PlatformWeb.cpp).
#if !defined(_WIN32) && !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#include <pthread.h>

#include <cstring>

#include "base/Platform.h"

// The thread id is kept in the handle's integer, whatever its type here.
static_assert(sizeof(pthread_t) <= sizeof(uintptr_t), "a thread id fits the handle");

bool startThread(ThreadHandle& thread, size_t stackBytes, void* (*body)(void*), void* arg) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t id{};
  const bool started =
      pthread_attr_setstacksize(&attr, stackBytes) == 0 && pthread_create(&id, &attr, body, arg) == 0;
  pthread_attr_destroy(&attr);
  if (started) std::memcpy(&thread.native, &id, sizeof id);
  return started;
}

void joinThread(ThreadHandle& thread) {
  pthread_t id{};
  std::memcpy(&id, &thread.native, sizeof id);
  pthread_join(id, nullptr);
  thread.native = 0;
}
#endif
