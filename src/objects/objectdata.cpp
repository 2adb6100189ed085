// Placeholder until this module is built: defaults only.
#include "objects/objectdata.h"
namespace zu {
float* LastImageTable[7];
float* ObjectBuffer[7];
int16_t SeedX[kMaxObjects], SeedY[kMaxObjects], BorderCount[kMaxObjects];
uint8_t ObjectState[kMaxObjects];
int16_t FoundCount = 0, AcceptedCount = 0, CommittedCount = 0, ImageCount = 0, TablesReady = 0;
int16_t* ContourPoints = nullptr;
int16_t ContourPointCount = 0;
int32_t ContourCapacity = 0;
}  // namespace zu
