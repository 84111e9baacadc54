// The project's scrambles: exact bytes of the streams and the round trips the kit relies on.
#include "foundation/scramble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rebuilds each scramble's key stream from the header's constants and compares it with the library
// byte by byte, so a change in mixing order or byte layout shows up. The file test follows one
// path: scramble_MakeFile adds four header bytes, and only the body behind them goes back through
// scramble_Unscramble with the same seed.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Scramble, StateUpdateIsTheDocumentedMix) {
  uint32_t s = 1;
  s = s * SCRAMBLE_MIX_MUL + SCRAMBLE_MIX_ADD;
  s ^= s >> SCRAMBLE_MIX_SHIFT;
  s = (s << SCRAMBLE_MIX_ROTATE) | (s >> (32 - SCRAMBLE_MIX_ROTATE));
  s ^= SCRAMBLE_MIX_XOR;
  EXPECT_EQ(scramble_NextState(1), s);
}

TEST(Scramble, FileRoundTripAndExactBytes) {
  std::vector<uint8_t> plain = Bytes("begin\r\nend");
  std::vector<uint8_t> file = scramble_MakeFile(plain, SCRAMBLE_ITEMS_SEED);
  ASSERT_EQ(file.size(), plain.size() + 4);
  EXPECT_TRUE(scramble_HasHeader(file));
  // the body is the XOR stream over the plain text, stored in reverse order
  uint32_t state = SCRAMBLE_ITEMS_SEED;
  for (size_t i = 0; i < plain.size(); ++i) {
    // The state advances before its first use, so the seed itself masks no byte; plain byte 0
    // pairs with the last file byte.
    state = scramble_NextState(state);
    EXPECT_EQ(file[file.size() - 1 - i], static_cast<uint8_t>(plain[i] ^ (state & 0xFF))) << i;
  }
  std::vector<uint8_t> body(file.begin() + 4, file.end());
  scramble_Unscramble(body, SCRAMBLE_ITEMS_SEED);
  EXPECT_EQ(body, plain);
}

TEST(Scramble, HeaderNeedsAllFourBytes) {
  EXPECT_FALSE(scramble_HasHeader(Bytes("SCR")));
  EXPECT_FALSE(scramble_HasHeader(Bytes("SCR2xx")));
  EXPECT_TRUE(scramble_HasHeader(std::vector<uint8_t>{'S', 'C', 'R', 1}));
}

TEST(Scramble, PffEntryIsItsOwnInverseWithTheRotatingKey) {
  // Zero input leaves the bare key stream in the output, since 0 ^ k is k.
  std::vector<uint8_t> data(100, 0);
  scramble_PffEntry(data);
  uint32_t key = SCRAMBLE_PFF_KEY;
  for (size_t i = 0; i < data.size(); ++i) {
    key = (key << SCRAMBLE_PFF_ROTATE) | (key >> (32 - SCRAMBLE_PFF_ROTATE));
    EXPECT_EQ(data[i], key & 0xFF) << i;
  }
  scramble_PffEntry(data);
  EXPECT_EQ(data, std::vector<uint8_t>(100, 0));
}

}  // namespace
