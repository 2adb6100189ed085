// What a backend gives the platform: present the screen, deliver input at poll points,
// tell the time, play a tone. The platform owns the screen, the queues and the drawing.
#pragma once

#include <cstdint>
#include <string>

namespace zu {

class Backend {
 public:
  virtual ~Backend() = default;
  // Graphics mode; false with a reason when the backend cannot provide it.
  [[nodiscard]] virtual bool OpenMode(std::string& reason) = 0;
  virtual void CloseMode() = 0;
  // A poll point: take input events into the keyboard queue and mouse driver, present the
  // screen when it changed. `waiting` is true when the program blocks until input arrives.
  virtual void Poll(bool waiting) = 0;
  virtual uint32_t NowMs() = 0;
  virtual uint32_t NowSeconds() = 0;
  // Waits `ms` milliseconds; a delay is a poll point, so input is taken and the screen
  // presented here as in Poll.
  virtual void Delay(unsigned ms) = 0;
  virtual void Tone(unsigned hz) = 0;  // 0 = silence
  // The title of the backend's window, where it has one.
  virtual void Title(const char* /*title*/) {}
};

void SetBackend(Backend* backend);
// How the program leaves when the user closes the window: the shell registers its routine
// (graphics mode left, exit screen printed, process ended); a backend calls RequestLeave.
void SetLeaveHandler(void (*handler)());
void RequestLeave();
Backend& CurrentBackend();
void PollPoint(bool waiting = false);
// Names the station in its window's title, so that two stations on one desktop can be told
// apart: "zu", or "zu: " and `role` when it has one (nullptr for none).
void NameStation(const char* role);

}  // namespace zu
