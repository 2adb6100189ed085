// Switches are matched letter by letter in upper case, from the last argument backwards:
// first "/RGB" with an optional "C", then one of "/NS", "/NN", "/NC" with an optional "C".
#include "shell/switches.h"

#include <cstdio>
#include <cstring>

#include "platform/cp866.h"
#include "platform/files.h"
#include "services/messagebox.h"
#include "sources/camera.h"
#include "sources/netcamera.h"
#include "ui/dialogs.h"

namespace zu {

namespace {

// The letters after the "/" that name each switch; what follows them is read apart.
constexpr char kGrabberLetters[] = "RGB", kServerLetters[] = "NS", kNoRoleLetters[] = "NN",
               kClientLetters[] = "NC";

bool Named(const char* arg, const char* letters) {
  return std::strncmp(arg + 1, letters, std::strlen(letters)) == 0;
}

bool HasSwitchLetters(const char* arg) {
  for (const char* letters : {kGrabberLetters, kServerLetters, kNoRoleLetters, kClientLetters})
    if (Named(arg, letters)) return true;
  return false;
}

// A path from the root begins with "/" too. One that names something, or has the dot or the
// further "/" that no switch has, was meant as a file: reported as missing when it is, not
// consumed as a switch. A switch's letters stay a switch unless they name an existing file.
bool IsSwitch(const char* arg) {
  return arg[0] == '/' && !IsRegularHostFile(arg) && LooksLikeSwitch(arg);
}

bool IsGrabberSwitch(const char* arg) { return IsSwitch(arg) && Named(arg, kGrabberLetters); }

void ReadGrabberSwitch(const char* arg) {
  RgbGrabber = 1;
  if (arg[4] == 'C') NetWholeSession = 0;
}

// A switch the program does not know is consumed without effect, as a mistyped switch always
// was; standard error says so, since the run then has a camera role nobody asked for.
void ReadNetworkSwitch(const char* arg) {
  if (Named(arg, kServerLetters)) {
    if (ProbeCamera() == 0) MessageBox("Камера не найдена"_cp);
    CameraMode = kNetCameraServer;
  } else if (Named(arg, kNoRoleLetters)) {
    ProbeCamera();
    CameraMode = kNoNetCamera;
  } else if (!Named(arg, kClientLetters)) {
    std::fprintf(stderr, "zu: \"%s\" is ignored: the switches are /NS, /NN or /NC, then /RGB, "
                 "in upper case\n", arg);
    return;
  }
  if (arg[3] == 'C') CameraLive = 0;
}

// Without a network switch: a station with a capture device may offer it to the network.
void AskForCameraRole() {
  if (ProbeCamera() == 0) return;
  CameraMode = AskChoice("Сетевая камера здесь?"_cp, {"Да"_cp, "Нет"_cp}, 0) == 0
                   ? kNetCameraServer
                   : kNoNetCamera;
}

}  // namespace

bool LooksLikeSwitch(const char* arg) {
  if (arg[0] != '/') return false;
  if (HasSwitchLetters(arg)) return true;
  return std::strpbrk(arg + 1, "./") == nullptr && !HostPathExists(arg);
}

int ReadSwitches(int argc, char** argv) {
  if (argc > 1 && IsGrabberSwitch(argv[argc - 1])) ReadGrabberSwitch(argv[--argc]);
  CameraMode = kNetCameraClient;
  if (argc > 1 && IsSwitch(argv[argc - 1]))
    ReadNetworkSwitch(argv[--argc]);
  else
    AskForCameraRole();
  return argc;
}

}  // namespace zu
