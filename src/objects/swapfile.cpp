// The swap file "zu.swp": whole fill-stack blocks, bottom of the stack first, for the part of a
// fill path that does not fit in memory. It lives only while one fill runs.
#include "objects/swapfile.h"

#include <cstdio>

#include "platform/files.h"

namespace zu {

namespace {

constexpr const char* kSwapName = "zu.swp";

FILE* swapFile = nullptr;
bool createFailed = false;  // a fill tries to create the file only once
long swapTop = 0;  // the top of the stack: the next write goes here, whatever the file's length

}  // namespace

int16_t PushStackBlock(uint8_t* stack, uint16_t capacity) {
  if (!swapFile && !createFailed) {
    swapFile = OpenFile(kSwapName, "w+b");
    createFailed = swapFile == nullptr;
    // Unbuffered, so that a full disk shows in the write that hits it.
    if (swapFile) setvbuf(swapFile, nullptr, _IONBF, 0);
  }
  if (!swapFile || fseek(swapFile, swapTop, SEEK_SET) != 0) return 1;
  if (fwrite(stack, 1, capacity, swapFile) != capacity) return 1;
  swapTop += capacity;
  return 0;
}

int16_t PopStackBlock(uint8_t* stack, uint16_t capacity) {
  if (!swapFile || swapTop == 0) return 0;
  swapTop -= capacity;
  if (fseek(swapFile, swapTop, SEEK_SET) != 0) return -1;
  return fread(stack, 1, capacity, swapFile) == capacity ? 1 : -1;
}

void CloseSwapFile() {
  if (swapFile) {
    fclose(swapFile);
    RemoveFile(kSwapName);
  }
  swapFile = nullptr;
  createFailed = false;
  swapTop = 0;
}

}  // namespace zu
