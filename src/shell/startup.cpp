// Placeholder until this module is built: defaults only.
#include "shell/startup.h"
namespace zu {
int16_t CameraMode = 1;
int16_t NetWholeSession = 1;
int16_t CameraLive = 1;
int16_t RgbGrabber = 0;
int ProgramMain(int, char**) { return 0; }
void PrintExitScreen() {}
}  // namespace zu
