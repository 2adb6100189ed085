// Looking at and attaching System V shared-memory segments.
#include "platform/sharedmemory.h"

#include <sys/shm.h>

namespace zu {

bool SharedSegmentSize(int id, std::size_t& bytes) {
  shmid_ds status{};
  if (shmctl(id, IPC_STAT, &status) != 0) return false;
  bytes = status.shm_segsz;
  return true;
}

uint8_t* AttachSharedSegment(int id) {
  void* memory = shmat(id, nullptr, 0);
  return memory == reinterpret_cast<void*>(-1) ? nullptr : static_cast<uint8_t*>(memory);
}

}  // namespace zu
