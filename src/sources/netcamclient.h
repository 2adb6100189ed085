// The camera client: a connection exchange that finds a camera station (by broadcast, or the one
// the lab names) and learns its frame size, and block fetches of any byte range of its frame.
#pragma once

#include <cstdint>

#include "platform/ipx.h"

namespace zu {

// Results of ConnectCamera besides the frame size (>= 0); a send or listen that ended with a
// non-zero completion code gives that code negated.
inline constexpr int32_t kNoIpx = -1;
inline constexpr int32_t kNoFreeSocket = -3;
inline constexpr int32_t kNoAnswer = -4;
inline constexpr int32_t kWrongMarker = -6;

// A lab that wants no picture but its own camera station's names that station in
// ZU_CAMERA_STATION: its IPv4 address, or its IPX node as six hexadecimal bytes with colons
// between (a node is what a carriage that assigns its own addresses knows a station by). The
// client then asks that station alone and takes replies from it alone. Unset or empty, the
// first station to answer a broadcast serves.
inline constexpr char kCameraStationVariable[] = "ZU_CAMERA_STATION";
enum class StationChoice { FirstToAnswer, Named, Unreadable };
// The choice the variable makes now; with Named, `node` is the station's.
StationChoice ChosenStation(uint8_t node[6]);
// The node `text` names, in `node`: nullptr, or why it names no one station.
const char* ReadStationNode(const char* text, uint8_t node[6]);
// Whether the variable can be used as it is; when not, standard error says why.
bool CameraStationReadable();

// On success the own socket stays open for the fetches, and the station that answered first
// (the named one, when there is one) is the one they talk to. A name that cannot be read asks
// nobody: no answer.
[[nodiscard]] int32_t ConnectCamera(uint16_t timeoutTicks, uint16_t ownSocket,
                                    uint16_t serverSocket);
// Copies `count` bytes of the server's frame from offset `first` to `destination`, in blocks;
// stops at the first block that does not arrive whole in time, and at a request the network
// refuses past its resends. Returns the bytes stored.
int32_t FetchBlock(uint32_t first, uint8_t* destination, int32_t count);
void CloseClient();

// What became of the requests the network refused (no route to the station) since the last
// connection: none refused, refused until the user had been told and then delivered, or given
// up by the user or after the time-out.
enum class RefusedSends { None, Delivered, GivenUp };
RefusedSends LastRefusal();

// Whether a completed listen holds the block reply to the request for n bytes at `offset` from
// the station `server`, long enough to carry them; only then are its n data bytes copied to
// `destination`.
bool TakeBlockReply(const EventControlBlock& listen, const IpxHeader& header, const uint8_t* reply,
                    const uint8_t server[6], uint32_t offset, uint16_t n, uint8_t* destination);

}  // namespace zu
