// What the backend asks of the page (page_calls.js): waiting with the page live, showing the
// screen, the speaker, and the page's view of the program's state.
#pragma once

#include <cstdint>

extern "C" {

// Gives the page the processor for up to `ms` milliseconds (0: just long enough to take its
// events); an input event ends the wait early. The program resumes where it called. `idle` is
// 1 when the program waits for input and has taken every key given so far.
void zu_page_wait(uint32_t ms, int idle);
// Puts 640 × 480 RGBA pixels on the canvas.
void zu_page_show_screen(const uint8_t* rgba);
// The speaker: a square wave of `hz`, or silence for 0.
void zu_page_tone(uint32_t hz);
// The browser's camera, asked for before the program started: whether the user let the page
// use one. A picture waits (bounded) for the camera's next frame and puts its centre square,
// 512 × 512 grey levels, at `frame`; 1 when it did, 0 when no frame came.
int zu_page_camera_present();
int zu_page_camera_picture(uint8_t* frame);
// Whether the camera's stream has ended (unplugged, taken back by the user).
int zu_page_camera_ended();
// Graphics mode entered (1) or left (0): the page shows the canvas or the text console.
void zu_page_graphics_mode(int on);
// The program waits for input for the first time: its main menu is up.
void zu_page_program_ready();
void zu_page_program_ended(int status);
}
