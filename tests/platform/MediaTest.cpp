// Bitmaps from files and wave clips.
#include "FilesFixture.h"
#include "platform/platform.h"
#include "platform/src/Gdi.h"
#include "platform/win32.h"
#include "tools/media/MediaFiles.h"

namespace {

using platform::detail::Image;
using platform::detail::ReadBmp;

// The bytes are laid out by hand and not produced by EncodeBmp, so ReadBmp is checked against a
// file that its companion encoder had no part in. The two palette entries hold pure red and pure
// blue, which makes a swap of the red and blue channels show up in the pixel comparison.
std::vector<uint8_t> EightBitBmp() {
    // 3x2, two palette colours, rows padded to 4 bytes, bottom row first.
    std::vector<uint8_t> b = {'B',
                              'M',
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              62,
                              0,
                              0,
                              0,
                              40,
                              0,
                              0,
                              0,
                              3,
                              0,
                              0,
                              0,
                              2,
                              0,
                              0,
                              0,
                              1,
                              0,
                              8,
                              0,
                              0,
                              0,
                              0,
                              0,
                              8,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              2,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              /* palette */ 0x00,
                              0x00,
                              0xFF,
                              0,
                              0xFF,
                              0x00,
                              0x00,
                              0,
                              /* bottom */ 1,
                              1,
                              1,
                              0,
                              /* top */ 0,
                              1,
                              0,
                              0};
    return b;
}

TEST(Bitmaps, ReadsPalettedAndTrueColourFiles) {
    Image image;
    ASSERT_TRUE(ReadBmp(EightBitBmp(), image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Pixels come out top row first although the file stores the bottom row first. Index 0 of the
    // palette is 0xFF0000 and index 1 is 0x0000FF, so the top row 0, 1, 0 gives red, blue, red and
    // the bottom row 1, 1, 1 gives three blues. The padding byte of each row must not appear,
    // which leaves 6 values and not 8.
    EXPECT_EQ(image.pixels,
              (std::vector<uint32_t>{0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF}));

    launcher_media::Picture p(5, 3, 0x102030);
    // One pixel in the top left corner differs from the rest. If the rows were left in bottom-up
    // order, index 0 would hold the background 0x102030; index 14 is the last of the 5 * 3 pixels.
    p.Fill(0, 0, 1, 1, 0xABCDEF);
    ASSERT_TRUE(ReadBmp(launcher_media::EncodeBmp(p), image));
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.pixels[0], 0xABCDEFu);
    EXPECT_EQ(image.pixels[14], 0x102030u);
}

// A sound 4x4 file is copied for each case and damaged in one place, so a refusal can be put down
// to that field alone.
TEST(Bitmaps, RefusesDamagedFiles) {
    auto good = launcher_media::EncodeBmp(launcher_media::Picture(4, 4, 0));
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
        // Number of bytes left after the cut; 0 means the file keeps its full length.
        size_t keep;
    };
    // Offsets follow the BMP header, whose numbers are little-endian. Offset 21 is the top byte of
    // the width, so 0x7F turns 4 into 0x7F000004, about 2.1 billion, which a reader must refuse
    // before it multiplies or allocates. The "truncated" case writes the 'B' that is there
    // already, so its only damage is the cut to 60 bytes.
    const Case cases[] = {
        {"truncated", 0, 'B', 60},  {"notABitmap", 0, 'X', 0}, {"hugeWidth", 21, 0x7F, 0},
        {"zeroHeight", 22, 0, 0},   {"compressed", 30, 1, 0},  {"dataPastTheEnd", 10, 0xF0, 0},
        {"oddBitDepth", 28, 12, 0},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        bytes[c.at] = c.value;
        // The height takes offsets 22 to 25, and the table changes just the lowest byte. Clearing
        // the other three makes the whole number zero, whichever sign the encoder gave the height.
        if (c.name == std::string("zeroHeight")) {
            bytes[23] = bytes[24] = bytes[25] = 0;
        }
        if (c.keep) {
            bytes.resize(c.keep);
        }
        Image image;
        EXPECT_FALSE(ReadBmp(bytes, image)) << c.name;
    }
}

TEST(Bitmaps, LoadImageReadsFilesOnlyAndDeleteFreesThem) {
    TempFolder folder;
    ASSERT_TRUE(launcher_media::WriteBmp(folder / "b.bmp", launcher_media::Picture(8, 6, 0x00FF00)));
    // The bare name is looked up in the current directory, so the temporary folder has to be
    // current, and alive, during the call.
    auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, "b.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(LoadImageA(nullptr, "none", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_TRUE(DeleteObject(bitmap));
    // The first delete ends the handle's life, so a second one must report failure and not free
    // the bitmap twice.
    EXPECT_FALSE(DeleteObject(bitmap));
}

// Gives each wave test a short clip on disk and a window to be notified. Open and Play wrap the
// MCI commands and Notices collects what they post, while time moves only as far as a test
// advances the clock.
class WaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseBackend(platform::BackendKind::Headless);
        platform::ResetForTests();
        launcher_media::WriteWave(_folder / "short.wav", launcher_media::Tone(440, 100, 22050, 0.5), 22050);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "Sound";
        RegisterClassExA(&wc);
        // The window exists to be the target of MM_MCINOTIFY. Its procedure can be the default one
        // because Notices takes the messages off the queue without dispatching them.
        _window = CreateWindowExA(0, "Sound", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { platform::ResetForTests(); }

    // Returns the device id, or 0 on failure. The error is stored on success too, as 0, when the
    // caller passes a place for it.
    MCIDEVICEID Open(const char* file, MCIERROR* error = nullptr) {
        MCI_OPEN_PARMSA open{};
        open.lpstrDeviceType = "waveaudio";
        open.lpstrElementName = file;
        // The two flags tell MCI which fields of the structure are filled in; without
        // MCI_OPEN_ELEMENT the file name would be ignored.
        MCIERROR e = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT,
                                     reinterpret_cast<DWORD_PTR>(&open));
        if (error) {
            *error = e;
        }
        return e ? 0 : open.wDeviceID;
    }
    MCIERROR Play(MCIDEVICEID id) {
        MCI_PLAY_PARMS play{};
        play.dwCallback = reinterpret_cast<DWORD_PTR>(_window);
        // MCI_NOTIFY makes dwCallback count. MCI_WAIT is left out, so the command returns while
        // the clip is still sounding and the tests can look at the active voices.
        return mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
    }
    std::vector<MSG> Notices() {
        std::vector<MSG> out;
        MSG msg;
        // The same message as lower and upper bound leaves other messages in the queue. PM_REMOVE
        // means that a second call reports only notices that arrived since the first.
        while (PeekMessageA(&msg, nullptr, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
            out.push_back(msg);
        }
        return out;
    }

    TempFolder _folder;
    HWND _window = nullptr;
};

TEST_F(WaveTest, ClipPlaysOnceAndNotifiesItsWindow) {
    MCIDEVICEID id = Open("short.wav");
    ASSERT_NE(id, 0u);
    ASSERT_EQ(Play(id), 0u);
    EXPECT_EQ(platform::ActiveVoices(), 1);
    platform::AdvanceClock(50);
    EXPECT_TRUE(Notices().empty());
    // The clock now stands at 110 ms. The end of the clip lies between this point and the 50 ms
    // mark, where no notice had come yet.
    platform::AdvanceClock(60);
    auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].hwnd, _window);
    EXPECT_EQ(notices[0].wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(notices[0].lParam, LPARAM(id));
    EXPECT_EQ(platform::ActiveVoices(), 0);
    platform::AdvanceClock(1000);
    EXPECT_TRUE(Notices().empty()); // once only; the device stays open until closed
    EXPECT_EQ(mciSendCommandA(id, MCI_CLOSE, 0, 0), 0u);
    // Closing ends the id, so the same id is refused the second time.
    EXPECT_NE(mciSendCommandA(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(WaveTest, ThreeVoicesSoundTogetherAndClosingCutsOne) {
    MCIDEVICEID a = Open("short.wav");
    MCIDEVICEID b = Open("short.wav");
    MCIDEVICEID c = Open("short.wav");
    for (MCIDEVICEID id : {a, b, c}) {
        ASSERT_EQ(Play(id), 0u);
    }
    EXPECT_EQ(platform::ActiveVoices(), 3);
    // Closing a device in mid-play still produces its notice, marked aborted and not successful.
    // The clock has not moved, so the other two clips are still sounding and this is the only
    // notice.
    mciSendCommandA(b, MCI_CLOSE, 0, 0);
    EXPECT_EQ(platform::ActiveVoices(), 2);
    auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, MCI_NOTIFY_ABORTED);
}

TEST_F(WaveTest, MissingOrBadFilesFailToOpen) {
    // The RIFF and WAVE marks stand where they belong, but no complete chunk follows them. A check
    // of the marks alone would accept this file.
    _folder.Write("bad.wav", "RIFF....WAVEjunk");
    MCIERROR error = 0;
    EXPECT_EQ(Open("missing.wav", &error), 0u);
    EXPECT_EQ(error, MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(Open("bad.wav", &error), 0u);
    EXPECT_EQ(error, MCIERR_INVALID_FILE);
    EXPECT_NE(Play(12345), 0u);
}

} // namespace
