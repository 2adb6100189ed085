// The set-up every fuzz target of the program's inputs shares, libFuzzer's initialization among it.
#include "fuzz_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "temporary_folder.h"

namespace zu::fuzz {

namespace {

constexpr uint8_t kEsc = 27;

// Time passes by a millisecond at each poll point, as in a headless run; input comes from the
// keys given, never from a script.
class FuzzUser final : public Backend {
 public:
  std::string keys;
  std::size_t next = 0;
  bool eager = true;

  bool OpenMode(std::string&) override { return true; }
  void CloseMode() override {}
  void Poll(bool waiting) override {
    ++clock;
    Type(eager || waiting);
  }
  uint32_t NowMs() override { return clock; }
  uint32_t NowSeconds() override { return clock / 1000; }
  // A program that lets time pass shows something, a message or a dial, and waits to be
  // answered.
  void Delay(unsigned ms) override {
    clock += ms;
    Type(true);
  }
  void Tone(unsigned) override {}

 private:
  uint32_t clock = 0;

  void Type(bool escWhenDone) {
    if (!KeyQueueEmpty()) return;
    if (next < keys.size())
      PushKeyByte(static_cast<uint8_t>(keys[next++]));
    else if (escWhenDone)
      PushKeyByte(kEsc);
  }
};

FuzzUser user;

// A corpus directory, or a path given as -artifact_prefix=, -exact_artifact_path= or -dict=.
void MakePathsAbsolute(int argc, char** argv) {
  static std::vector<std::string> kept;
  kept.reserve(argc);
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    std::size_t path = 0;
    for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="})
      if (argument.rfind(flag, 0) == 0) path = std::strlen(flag);
    if ((path == 0 && argument[0] == '-') || argument.size() == path || argument[path] == '/')
      continue;
    kept.push_back(argument.substr(0, path) + (std::filesystem::current_path() / "").string() +
                   argument.substr(path));
    argv[i] = kept.back().data();
  }
}

// Graphics mode on a screen in memory, the frame a block of its own, and a working directory
// that goes when the run ends.
void BootPlatform(int* argc, char*** argv) {
  MakePathsAbsolute(*argc, *argv);
  headless::Install();
  SetBackend(&user);
  std::string reason;
  if (!EnterGraphicsMode(reason)) {
    std::fprintf(stderr, "fuzz target: no graphics mode: %s\n", reason.c_str());
    std::exit(1);
  }
  InitLayout();
  static std::vector<uint8_t> frame(kFrameBytes);
  UseExistingFrame(frame.data());
  static test::TemporaryFolder directory("fuzz");
  directory.Enter();
}

}  // namespace

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

void TypeKeys(const std::string& keys, bool eager) {
  // What the last input left unread is taken away first, with nothing typed meanwhile.
  user.keys.clear();
  user.next = 0;
  user.eager = false;
  while (!KeyQueueEmpty()) getch();
  user.keys = keys;
  user.next = 0;
  user.eager = eager;
}

void WriteFileHere(const char* name, const std::string& bytes) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) Fail(name);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) Fail(name);
}

std::string Parts::Bytes(std::size_t count) {
  count = std::min(count, size - at);
  std::string bytes(reinterpret_cast<const char*>(data + at), count);
  at += count;
  return bytes;
}

}  // namespace zu::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zu::fuzz::BootPlatform(argc, argv);
  if (zu::fuzz::PrepareTarget) zu::fuzz::PrepareTarget();
  return 0;
}
