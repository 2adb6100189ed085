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
// Graphics mode entered (1) or left (0): the page shows the canvas or the text console.
void zu_page_graphics_mode(int on);
// The program waits for input for the first time: its main menu is up.
void zu_page_program_ready();
void zu_page_program_ended(int status);
}
