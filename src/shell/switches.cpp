// Switches are matched letter by letter in upper case, from the last argument backwards:
// first "/RGB" with an optional "C", then one of "/NS", "/NN", "/NC" with an optional "C".
#include "shell/switches.h"

#include <cstring>

#include "platform/cp866.h"
#include "platform/files.h"
#include "services/messagebox.h"
#include "sources/camera.h"
#include "sources/netcamera.h"
#include "ui/dialogs.h"

namespace zu {

namespace {

// A path from the root begins with "/" too: an argument that names a file is the image to
// load, never a switch to consume.
bool IsSwitch(const char* arg) { return arg[0] == '/' && !IsRegularHostFile(arg); }

bool IsGrabberSwitch(const char* arg) {
  return IsSwitch(arg) && std::strncmp(arg + 1, "RGB", 3) == 0;
}

void ReadGrabberSwitch(const char* arg) {
  RgbGrabber = 1;
  if (arg[4] == 'C') NetWholeSession = 0;
}

void ReadNetworkSwitch(const char* arg) {
  if (std::strncmp(arg + 1, "NS", 2) == 0) {
    if (ProbeCamera() == 0) MessageBox("Камера не найдена"_cp);
    CameraMode = 2;
  } else if (std::strncmp(arg + 1, "NN", 2) == 0) {
    ProbeCamera();
    CameraMode = 0;
  } else if (std::strncmp(arg + 1, "NC", 2) != 0) {
    return;
  }
  if (arg[3] == 'C') CameraLive = 0;
}

// Without a network switch: a station with a capture device may offer it to the network.
void AskForCameraRole() {
  if (ProbeCamera() == 0) return;
  CameraMode = AskChoice("Сетевая камера здесь?"_cp, {"Да"_cp, "Нет"_cp}, 0) == 0 ? 2 : 0;
}

}  // namespace

int ReadSwitches(int argc, char** argv) {
  if (argc > 1 && IsGrabberSwitch(argv[argc - 1])) ReadGrabberSwitch(argv[--argc]);
  CameraMode = 1;
  if (argc > 1 && IsSwitch(argv[argc - 1]))
    ReadNetworkSwitch(argv[--argc]);
  else
    AskForCameraRole();
  return argc;
}

}  // namespace zu
