// The network roles and the start and stop of the network camera service.
#include "sources/netcamera.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/messagebox.h"
#include "sources/camera.h"
#include "sources/netcamclient.h"
#include "sources/netcamserver.h"
#include "ui/progressdial.h"

namespace zu {

int16_t CameraMode = kNetCameraClient;
int16_t NetWholeSession = 1;

namespace {

// About four seconds of the system timer.
constexpr uint16_t kAnswerTimeoutTicks = 72;
// Eight blocks a call: the dial moves and the keyboard is looked at between calls.
constexpr int32_t kFetchStep = 8 * static_cast<int32_t>(kBlockData);
constexpr int32_t kDialUnits = kFrameBytes / 16;

void NameRole() {
  NameStation(CameraMode == kNetCameraClient   ? "network client"
              : CameraMode == kNetCameraServer ? "camera station"
                                               : nullptr);
}

// No driver or no socket: the station gives up its network role.
bool ReportMissingTransport(int32_t result) {
  if (result == kNoIpx) {
    CameraMode = kNoNetCamera;
    MessageBox("IPX не найден"_cp);
  } else if (result == kNoFreeSocket) {
    CameraMode = kNoNetCamera;
    MessageBox("Нет свободного гнезда IPX"_cp);
  } else {
    return false;
  }
  NameRole();
  return true;
}

void ReportConnectFailure(int32_t result) {
  char text[96];
  if (ReportMissingTransport(result)) return;
  if (result == kNoAnswer) {
    MessageBox("Сетевая камера не отвечает"_cp);
  } else if (result == kWrongMarker) {
    MessageBox("Принят неверный маркер камеры"_cp);
  } else if (result < kWrongMarker) {
    std::snprintf(text, sizeof text, "Сетевая ошибка. IPX код=0x%X\n"_cp,
                  static_cast<unsigned>(-result));
    MessageBox(text);
  } else {
    std::snprintf(text, sizeof text, "Принятый от камеры размер кадра (%ld) != ожидаемому (%ld)"_cp,
                  static_cast<long>(result), static_cast<long>(kFrameBytes));
    MessageBox(text);
  }
}

// The dial opens at 0 and closes at the end: only the steps between move its hand.
void AdvanceDial(uint32_t received) {
  const auto done = static_cast<int32_t>(received / 16);
  if (done > 0 && done < kDialUnits) ProgressDial(done, kDialUnits);
}

}  // namespace

// The window names the role from the start; a station that loses it is named again. A lab
// that names its camera station wants no picture from any other: a name that cannot be read
// leaves the station without its network role rather than with the first station to answer.
void StartNetCamera() {
  if (CameraMode == kNetCameraClient && !CameraStationReadable()) CameraMode = kNoNetCamera;
  NameRole();
  if (CameraMode == kNetCameraClient) {
    CaptureRoutine = NetCapture;
  } else if (CameraMode == kNetCameraServer) {
    const int16_t result =
        StartCameraServer(ImageFrame, kFrameBytes, kCameraServerSocket, kCameraClientSocket);
    if (result == 0) MessageBox("Сетевая камера активна"_cp);
    else ReportMissingTransport(result);
  }
}

void StopNetCamera() {
  if (CameraMode == kNetCameraClient) CloseClient();
  else if (CameraMode == kNetCameraServer) StopCameraServer();
}

// A call that brings nothing is repeated from the same offset until a key waits; the key is
// left for the camera command, which then ends its live view. Requests the network refuses
// end the transfer in the client once the user gives them up.
int16_t NetCapture(uint8_t* frame) {
  const int32_t size = ConnectCamera(kAnswerTimeoutTicks, kCameraClientSocket, kCameraServerSocket);
  if (size != static_cast<int32_t>(kFrameBytes)) {
    ReportConnectFailure(size);
    CloseClient();
    // Without a route to the stations every pass would be refused at once and tell it again.
    if (size == -kIpxUndeliverable || size == -kIpxNetworkFailure) LiveViewStopped = true;
    return 0;
  }
  const Rect previous = SetDialRect(DialSquareInInfoPanel());
  ProgressDial(0, kDialUnits);
  uint32_t received = 0;
  while (received < kFrameBytes) {
    const int32_t got = FetchBlock(received, frame + received,
                                   std::min<int32_t>(kFrameBytes - received, kFetchStep));
    received += static_cast<uint32_t>(got);
    AdvanceDial(received);
    if ((got == 0 && kbhit()) || LastRefusal() == RefusedSends::GivenUp) break;
  }
  ProgressDial(kDialUnits, kDialUnits);
  SetDialRect(previous);
  CloseClient();
  // The user has been told that the station could not be reached: the live view stops with
  // this frame rather than tell it again on the next.
  if (LastRefusal() != RefusedSends::None) LiveViewStopped = true;
  return 1;
}

}  // namespace zu
