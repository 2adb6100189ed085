// The built program as another station: started headless with a script, a frame in a
// shared-memory segment that the test reads and writes, and ended by the test if it is still
// running when the test is done with it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zu::test {

class SharedFrame {
 public:
  SharedFrame();  // 262144 bytes, attached; removed when destroyed
  ~SharedFrame();
  SharedFrame(const SharedFrame&) = delete;
  SharedFrame& operator=(const SharedFrame&) = delete;
  int Id() const { return id_; }
  uint8_t* Bytes() { return bytes_; }
  void Fill(const std::vector<uint8_t>& frame);
  bool Holds(const std::vector<uint8_t>& frame) const;

 private:
  int id_ = -1;
  uint8_t* bytes_ = nullptr;
};

class ZuProcess {
 public:
  // `name` labels the files kept in the current directory: NAME.zus, NAME.out, NAME.err.
  // `prepare` runs in the child before the program starts (to enter a network of its own).
  ZuProcess(const std::string& name, const std::string& script,
            const std::vector<std::string>& programArguments,
            const std::function<void()>& prepare = nullptr);
  ~ZuProcess();
  ZuProcess(const ZuProcess&) = delete;
  ZuProcess& operator=(const ZuProcess&) = delete;
  // The exit status, or nothing when it is still running after timeoutMs.
  std::optional<int> WaitForExit(int timeoutMs);
  std::string Errors() const;
  void Signal(int signal);  // SIGSTOP holds the station, SIGCONT lets it go on

 private:
  std::string name_;
  pid_t pid_ = -1;
};

// A camera station's script: "Камера не найдена" (no grabber here) and "Сетевая камера
// активна" are dismissed, then it idles at its main menu until the test ends it.
inline constexpr const char* kCameraStationScript = "key Enter\nkey Enter\nwait 60000\n";

// Waits for a file the program writes (a shot), for at most timeoutMs.
bool AppearsWithin(const std::string& path, int timeoutMs);
// Polls the frame until it holds `expected` (or, with `differs`, anything else), for at most
// timeoutMs.
bool Becomes(const SharedFrame& frame, const std::vector<uint8_t>& expected, int timeoutMs,
             bool differs = false);

}  // namespace zu::test
