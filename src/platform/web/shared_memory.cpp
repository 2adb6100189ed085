// A page has no System V shared memory: every segment identifier names no segment, as on a
// machine where it does not exist.
#include <sys/shm.h>

#include <cerrno>

extern "C" {

int shmctl(int, int, struct shmid_ds*) {
  errno = EINVAL;
  return -1;
}

void* shmat(int, const void*, int) {
  errno = EINVAL;
  return reinterpret_cast<void*>(-1);
}
}
