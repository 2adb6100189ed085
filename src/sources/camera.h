// The camera: the probe for a capture source, the camera command with its live view, and the
// RGB grabber's capture routine.
#pragma once

#include <cstdint>

namespace zu {

// 1: the camera command shows live frames until a key; 0: it takes one frame.
extern int16_t CameraLive;
// Non-zero when the RGB frame grabber is the capture source instead of the grey driver.
extern int16_t RgbGrabber;
// The live view: plain, or zoomed (an inset every frame, the picture every eighth: the mode is
// the mask of the frame count that shows it). Kept for the run.
inline constexpr int16_t kPlainView = 0;
inline constexpr int16_t kZoomView = 7;
extern int16_t LiveViewMode;

// Set by a capture routine that has told the user of a fault the next frame would meet again:
// the camera command ends after this frame. Cleared when a camera command starts.
extern bool LiveViewStopped;

using CaptureFunction = int16_t (*)(uint8_t* frame);
extern CaptureFunction CaptureRoutine;

int16_t ProbeCamera();    // non-zero when a capture source is usable; sets CaptureRoutine
int16_t CameraCommand();  // the last capture's result, 0 when none was made
int16_t GrabRgbFrame(uint8_t* frame);  // a capture routine over the RGB grabber; 0
// The grey level of a colour, as the RGB grabber makes it: luminance with weights that add up
// to 1024, rounded. Imported pictures use it too, so that both ways in agree.
uint8_t RgbGrey(uint8_t red, uint8_t green, uint8_t blue);
int16_t FramePeakLevel();  // 1 … 254: the middle of the most frequent band of three levels

}  // namespace zu
