// The headless clock held to real time while an IPX socket is open: other processes measure
// their time-outs against this one's answers, so its virtual clock may lag real time but never
// run ahead of it. Without an open socket the clock stays purely virtual.
#pragma once

#include <cstdint>

namespace zu::headless {

// The virtual time a poll point at `now` reaches: now + 1, once real time has got there; less
// when a datagram arrives first, which is delivered then and must not wait for the clock.
uint32_t PacedStep(uint32_t now);
// Virtual time moving from `now` to `to` at once (a delay, a scripted wait): real time catches
// up first, and the datagrams that arrive meanwhile are delivered. Returns `to`.
uint32_t PacedAdvance(uint32_t now, uint32_t to);

}  // namespace zu::headless
