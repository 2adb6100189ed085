// Time: a millisecond delay, a millisecond clock, BIOS-style 18.2 Hz ticks, seconds for seeding,
// and the classic DOS compiler's pseudo-random generator.
#pragma once

#include <cstdint>

namespace zu {

void delay(unsigned ms);     // a poll point
uint32_t ClockMs();          // a poll point
uint32_t BiosTicks();        // ClockMs · 18.2 / 1000; a poll point
uint32_t ClockSeconds();     // seconds of the wall (or virtual) clock

// The DOS compiler library's rand and srand, named apart from the standard library's so that
// no call reaches the wrong generator: 0 … 32767, x = x · 22695477 + 1, result bits 16–30.
int DosRandom();
void SeedDosRandom(unsigned seed);

}  // namespace zu
