// Writes the seed corpus of the camera protocol fuzzer into the directory given: requests the
// server answers or ignores, and block replies the client takes or refuses.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first, so 1000 in 4 bytes is E8 03 00 00; bytes may be at most 8, the width of
// value.
void Put(Bytes& b, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(value >> 8 * i));
}

// With a six-letter tag the head is 12 bytes. A request can stop there, since the fuzzer reads
// bytes past the end of its input as 0.
Bytes Packet(const std::string& tag, uint32_t number, uint16_t count, size_t data = 0) {
  Bytes b(tag.begin(), tag.end());
  Put(b, number, 4);
  Put(b, count, 2);
  for (size_t i = 0; i < data; ++i) b.push_back(static_cast<uint8_t>(i));
  return b;
}

Bytes Request(const Bytes& packet) {
  // The fuzzer tests the lowest bit of the first byte: 0 goes to the server's side, the 1 in Reply
  // to the client's.
  Bytes seed = {0};
  seed.insert(seed.end(), packet.begin(), packet.end());
  return seed;
}

// Side, completion code, immediate address, header (source node at 22), server node, n,
// offset, reply.
Bytes Reply(uint8_t code, uint8_t from, uint8_t server, uint16_t n, uint32_t offset,
            const Bytes& reply) {
  Bytes seed = {1, code, 127, 0, 0, from, 0, 0};
  Bytes header(30, 0);
  // High byte first, unlike Put: 576 is stored as 2, 64 and is 30 of header, 12 of packet head and
  // 534 of data.
  header[2] = 576 >> 8, header[3] = 576 & 0xFF;  // the whole packet
  header[5] = 4;
  header[22] = 127, header[25] = from;
  seed.insert(seed.end(), header.begin(), header.end());
  // The cast gives the braced list one element type, without which the loop does not compile.
  for (uint8_t b : {127, 0, 0, static_cast<int>(server), 0, 0}) seed.push_back(b);
  // The fuzzer adds the 1 back after its remainder, so 534 travels as 533; n must not be 0.
  Put(seed, n - 1u, 2);
  Put(seed, offset, 4);
  seed.insert(seed.end(), reply.begin(), reply.end());
  return seed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  // The third request ends exactly at the frame's end (261610 + 534 = 262144), the fifth passes it
  // by 6, and the sixth wraps to 518 in 32 bits. The last three replies differ in sender, in
  // offset and in completion code.
  const std::vector<Bytes> seeds = {
      Request(Packet("CLIENT", 0xA5A5A5A5u, 0xA5A5)),
      Request(Packet("CLIENT", 1000, 10)),
      Request(Packet("CLIENT", 262144 - 534, 534)),
      Request(Packet("CLIENT", 5000, 600)),
      Request(Packet("CLIENT", 262140, 10)),
      Request(Packet("CLIENT", 0xFFFFFFF0u, 534)),
      Request(Packet("SERVER", 0, 10)),
      Reply(0, 1, 1, 534, 534, Packet("SERVER", 534, 534, 534)),
      Reply(0, 1, 1, 10, 100, Packet("SERVER", 100, 10, 534)),
      Reply(0, 2, 1, 534, 534, Packet("SERVER", 534, 534, 534)),
      Reply(0, 1, 1, 534, 1068, Packet("SERVER", 534, 534, 534)),
      Reply(0xFC, 1, 1, 534, 0, Packet("SERVER", 0, 534, 534)),
  };
  for (size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    if (!out) return 1;
  }
  return 0;
}
