/*
 * Checks the message's byte layout and its behaviour on short, cut or unusual input. Each test
 * builds its own message, either by writing fields or from raw bytes, and then reads it from the
 * front. The bytes carry no field types, so reads have to follow the order of the writes; several
 * tests therefore end on a later field or on AtEnd to prove that the read position is right.
 */
#include "engine/core/ByteMessage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Fields of different widths follow one another, so a read that takes too many or too few bytes
// spoils the ones after it.
TEST(ByteMessage, EveryFieldTypeRoundTripsInWriteOrder) {
    ByteMessage message;
    message.WriteByte(0xAB);
    message.WriteWord(0x1234);
    message.WriteDWord(0xDEADBEEF);
    message.WriteFloat(-3.5f);
    message.WriteString("sounds//velloran//bell.wav");
    message.WriteVector({1.5f, -2.0f, 1e30f});
    message.WriteRotation({0.0f, 0.5f, 0.0f, 0.8660254f});
    message.WriteObject(77);
    message.WriteString("");

    EXPECT_EQ(message.ReadByte(), 0xAB);
    EXPECT_EQ(message.ReadWord(), 0x1234);
    EXPECT_EQ(message.ReadDWord(), 0xDEADBEEFu);
    EXPECT_EQ(message.ReadFloat(), -3.5f);
    char text[64];
    message.ReadString(text, sizeof text);
    EXPECT_STREQ(text, "sounds//velloran//bell.wav");
    EXPECT_EQ(message.ReadVector(), Vector3(1.5f, -2.0f, 1e30f));
    EXPECT_EQ(message.ReadRotation(), Rotation(0.0f, 0.5f, 0.0f, 0.8660254f));
    EXPECT_EQ(message.ReadObject(), 77u);
    message.ReadString(text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(message.AtEnd());
}

TEST(ByteMessage, FieldsAreLittleEndianWithoutFraming) {
    ByteMessage message;
    message.WriteWord(0x10203); // only the low 16 bits travel
    message.WriteDWord(0x0A0B0C0D);
    message.WriteString("ab");
    message.WriteObject(0x01020304);
    // Thirteen bytes: two for the word, four for the dword, the two letters with their closing
    // zero, and four for the object. 0x10203 loses its 0x01 and leaves 03 02; the string has no
    // length in front.
    std::vector<uint8_t> expected = {0x03, 0x02, 0x0D, 0x0C, 0x0B, 0x0A, 'a', 'b', 0, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(message.Bytes(), expected);
}

TEST(ByteMessage, FloatsTravelBitExact) {
    const float values[] = {-0.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7FC12345u)};
    for (float value : values) {
        ByteMessage message;
        message.WriteFloat(value);
        // Comparing bits is necessary because a NaN is unequal to itself and -0.0f equals 0.0f, so
        // a float comparison would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(std::bit_cast<uint32_t>(message.ReadFloat()), std::bit_cast<uint32_t>(value));
    }
}

TEST(ByteMessage, ObjectWrittenIsReadBackAsDWord) {
    ByteMessage message;
    message.WriteObject(123456);
    // An object travels as a plain four-byte number, so the two reads are interchangeable.
    EXPECT_EQ(message.ReadDWord(), 123456u);
}

TEST(ByteMessage, ReadsPastTheEndGiveZeroValues) {
    ByteMessage message;
    EXPECT_EQ(message.ReadByte(), 0);
    EXPECT_EQ(message.ReadWord(), 0);
    EXPECT_EQ(message.ReadDWord(), 0u);
    EXPECT_EQ(message.ReadFloat(), 0.0f);
    EXPECT_EQ(message.ReadVector(), Vector3());
    EXPECT_EQ(message.ReadRotation(), Rotation());
    EXPECT_EQ(message.ReadObject(), 0u);
    // The old text makes sure that the read itself terminates the buffer, even with no bytes left.
    char text[8] = "junk";
    message.ReadString(text, sizeof text);
    EXPECT_STREQ(text, "");
}

// A field cut off by the end of the message reads as zero and leaves nothing after it.
TEST(ByteMessage, PartialFieldAtTheEndReadsAsZero) {
    struct Case {
        const char* _what;
        size_t _bytes;
    };
    // Each length is one byte short of the whole field: 4 for a dword, 12 for a vector, 16 for a
    // rotation. The filler is nonzero, so a partly read value would show.
    for (Case c : {Case{"dword", 3}, Case{"vector", 11}, Case{"rotation", 15}}) {
        SCOPED_TRACE(c._what);
        std::vector<uint8_t> bytes(c._bytes, 0x41);
        ByteMessage message(bytes);
        if (c._bytes == 3) {
            EXPECT_EQ(message.ReadDWord(), 0u);
        } else if (c._bytes == 11) {
            EXPECT_EQ(message.ReadVector(), Vector3());
        } else {
            EXPECT_EQ(message.ReadRotation(), Rotation());
        }
        EXPECT_TRUE(message.AtEnd());
        EXPECT_EQ(message.ReadByte(), 0);
    }
}

// The receiver's buffer decides: at most size-1 characters, terminated, the rest skipped.
TEST(ByteMessage, LongStringIsCutAndTheRestSkipped) {
    struct Case {
        uint32_t _size;
        const char* _expected;
    };
    // The ten letters need eleven bytes with the terminator: 11 just fits, 10 drops the j, and 1
    // has room for the terminator alone.
    for (Case c :
         {Case{30, "abcdefghij"}, Case{11, "abcdefghij"}, Case{10, "abcdefghi"}, Case{2, "a"}, Case{1, ""}}) {
        SCOPED_TRACE(c._size);
        ByteMessage message;
        message.WriteString("abcdefghij");
        message.WriteDWord(42);
        char buffer[32];
        std::memset(buffer, 'X', sizeof buffer);
        message.ReadString(buffer, c._size);
        EXPECT_STREQ(buffer, c._expected);
        // The buffer is two bytes longer than the largest size, so this index stays inside it and
        // still holds the X from memset unless the read went too far.
        EXPECT_EQ(buffer[c._size], 'X') << "wrote past the given size";
        EXPECT_EQ(message.ReadDWord(), 42u) << "later field misaligned";
    }
}

TEST(ByteMessage, ZeroSizeOrNullBufferStillSkipsTheString) {
    ByteMessage message;
    message.WriteString("skip me");
    message.WriteString("me too");
    message.WriteByte(9);
    char untouched = 'Q';
    message.ReadString(&untouched, 0);
    message.ReadString(nullptr, 100);
    EXPECT_EQ(untouched, 'Q');
    // The 9 comes out only if both strings were skipped together with their terminators.
    EXPECT_EQ(message.ReadByte(), 9);
}

TEST(ByteMessage, UnterminatedStringAtTheEndReadsToTheEnd) {
    std::vector<uint8_t> bytes = {'h', 'i', '!'};
    ByteMessage message(bytes);
    char text[8];
    message.ReadString(text, sizeof text);
    EXPECT_STREQ(text, "hi!");
    EXPECT_TRUE(message.AtEnd());
}

TEST(ByteMessage, NullStringIsWrittenEmpty) {
    ByteMessage message;
    message.WriteString(nullptr);
    EXPECT_EQ(message.Bytes(), std::vector<uint8_t>{0});
}

TEST(ByteMessage, ReleaseDeletesOnlyMessagesMadeForAModule) {
    ByteMessage held;
    held.WriteByte(1);
    held.Release(); // engine-held: stays usable
    EXPECT_EQ(held.ReadByte(), 1);
    // This message is made on the heap and ends with its Release, so the pointer must not be used
    // afterwards; held lives on the stack and must survive the same call.
    EngineMessage* owned = ByteMessage::CreateOwned();
    ASSERT_NE(owned, nullptr);
    owned->WriteString("freed by Release");
    owned->Release(); // the sanitizer build catches a leak or a double free here
}

} // namespace

} // namespace engine
