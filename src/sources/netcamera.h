// The network camera service, started and stopped by the shell.
#pragma once

namespace zu {

void StartNetCamera();
void StopNetCamera();

}  // namespace zu
