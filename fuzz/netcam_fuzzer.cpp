// Arbitrary datagrams for the camera protocol's packet handling: the server's answer built in a
// slot's packet buffer from the frame, and the client's test and copy of a block reply into its
// frame. Frame, packet buffer and reply are blocks of exactly their sizes, so that the
// sanitizers see every byte read or written outside them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/ipx.h"
#include "services/imageframe.h"
#include "sources/netcamclient.h"
#include "sources/netcamserver.h"
#include "sources/netcamtransport.h"

namespace {

using zu::kFrameBytes;

// The input read front to back; bytes past its end read as 0.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  void Take(void* out, size_t n) {
    auto* bytes = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < n; ++i) bytes[i] = at < size ? data[at++] : 0;
  }
  template <class T>
  T Next() {
    T value{};
    Take(&value, sizeof value);
    return value;
  }
};

const uint8_t* ServedFrame() {
  static const std::unique_ptr<uint8_t[]> frame = [] {
    auto f = std::make_unique<uint8_t[]>(kFrameBytes);
    for (uint32_t i = 0; i < kFrameBytes; ++i) f[i] = static_cast<uint8_t>(i * 7 + i / 512);
    return f;
  }();
  return frame.get();
}

// Whatever the request, the reply carries only bytes of the frame, and says how many.
void Serve(Input& in) {
  auto packet = std::make_unique<uint8_t[]>(zu::kBlockPacket);
  in.Take(packet.get(), zu::kBlockPacket);
  const uint16_t length = zu::AnswerRequest(packet.get(), ServedFrame(), kFrameBytes);
  if (length != 0 && length != zu::kShortPacket && length != zu::kBlockPacket) std::abort();
  if (length != zu::kBlockPacket) return;
  const uint32_t offset = zu::ReadNumber(packet.get());
  const uint16_t count = zu::ReadCount(packet.get());
  if (count > zu::kBlockData || (count != 0 && (offset >= kFrameBytes || kFrameBytes - offset < count)))
    std::abort();
  if (std::memcmp(packet.get() + zu::kShortPacket, ServedFrame() + offset, count) != 0) std::abort();
}

// A reply for the request the client has outstanding, at an offset inside its frame as the
// fetch keeps it; the copy, when taken, is exactly the reply's data.
void Receive(Input& in) {
  static const std::unique_ptr<uint8_t[]> frame = std::make_unique<uint8_t[]>(kFrameBytes);
  zu::EventControlBlock listen{};
  zu::IpxHeader header{};
  uint8_t server[6];
  listen.completionCode = in.Next<uint8_t>();
  in.Take(listen.immediateAddress, 6);
  in.Take(&header, sizeof header);
  in.Take(server, 6);
  const auto n = static_cast<uint16_t>(1 + in.Next<uint16_t>() % zu::kBlockData);
  const uint32_t offset = in.Next<uint32_t>() % (kFrameBytes - n + 1);
  auto reply = std::make_unique<uint8_t[]>(zu::kBlockPacket);
  in.Take(reply.get(), zu::kBlockPacket);
  if (zu::TakeBlockReply(listen, header, reply.get(), server, offset, n, frame.get() + offset) &&
      std::memcmp(frame.get() + offset, reply.get() + zu::kShortPacket, n) != 0)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  if (in.Next<uint8_t>() & 1) Receive(in);
  else Serve(in);
  return 0;
}
