// Segments of System V shared memory that another program keeps, found by their identifiers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zu {

// The size of segment `id` in bytes; false when it cannot be looked at, errno saying why.
bool SharedSegmentSize(int id, std::size_t& bytes);
// The segment attached for reading and writing, as it is (nothing is cleared); nullptr when it
// cannot be, errno saying why. It stays attached while the program runs.
uint8_t* AttachSharedSegment(int id);

}  // namespace zu
