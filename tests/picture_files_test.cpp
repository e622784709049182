// SPDX-License-Identifier: GPL-2.0-or-later
// Picture files end to end: saving with F2 (and the rename dialog), ending
// with F6, loading with Ctrl+F1, and what a failing disk leaves behind.
#include <algorithm>
#include <cerrno>

#include "files/picture_file.h"
#include "formats/colour_tag.h"
#include "harness.h"
#include "picture_fixtures.h"

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Display memory with a different byte nearly everywhere, the bytes that
// are never displayed included.
Bytes busy_image(std::size_t size = video_memory_size, int seed = 0) {
    // Each step adds 7, which has no factor in common with 256, so any 256 bytes in a row all
    // differ: 3, 10, 17 and so on for seed 0. A byte copied to a wrong offset nearby is noticed,
    // and another seed changes each byte.
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>((i * 7 + 3 + seed) & 0xFF);
    return image;
}

// The image with the status band (pixel rows 192 to 199) blank.
VideoMemory without_band(VideoMemory video) {
    // video is a copy, so the caller's memory stays as it is. The band covers 8 rows of 80 bytes,
    // four rows in each half of the memory.
    fill_box(video, 0, 192, 319, 199, 0);
    return video;
}

// Lays an image out as display memory. A shorter image leaves zeros behind it and a longer one is
// cut off, so neither size runs over.
VideoMemory as_video(const Bytes& image) {
    VideoMemory video{};
    std::copy_n(image.begin(), std::min(image.size(), video.size()), video.begin());
    return video;
}

// The program's screen with its cursor at (x, y) taken off again.
VideoMemory without_cursor(const Session& session, int x = 0, int y = 0) {
    VideoMemory video = session.screen().video;
    // XOR with 3 undoes itself: 0 shown as 3 becomes 0 again. x and y must be where the cursor
    // stands, otherwise an untouched pixel is altered instead.
    set_pixel(video, x, y, read_pixel(video, x, y) ^ 3);
    return video;
}

// Sorted, because a directory is listed in no fixed order and the tests compare whole lists.
std::vector<std::string> folder_names(const Session& session) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(session.folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// From the title to the command loop with NAME loaded by Ctrl+F1. (A load
// at start-up is followed by the help page, which keeps only the displayed
// bytes of the picture.)
std::string loading(const std::string& name) {
    // Contains start_keys itself, so scripts built on it go to run and not to run_from_loop.
    return start_keys + "<Ctrl+F1>y<Enter>" + name + "<Enter>";
}

const std::string legend_and_readout = "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1";

TEST(SaveCommand, WritesTheWholeDisplayMemoryWithABlankBandAndNoCursor) {
    // F1 hides the cursor and the move shows it again at (0, 0), where it
    // stays as a drawn pixel; the cursor itself goes on to (1, 0).
    const auto session = run_from_loop("<F1><Right><F2>n<Enter>y<Enter>");
    const Bytes file = session->folder.read("DEFAULT.PIC");
    // The seven header bytes start with the marker 0xFD and end with the length, low byte first:
    // 00 40 = 0x4000 = 16384.
    Bytes expected = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    Bytes image(video_memory_size, 0);
    // 0xC0 is 11 00 00 00: pixel (0, 0) is left in colour 3, and the cursor now at (1, 0) must not
    // be in the file.
    image[0] = 0xC0;
    expected.insert(expected.end(), image.begin(), image.end());
    // One closing byte makes 7 + 16384 + 1 = 16392 in all, the size the other tests expect.
    expected.push_back(0x1A);
    EXPECT_EQ(file, expected);
    EXPECT_TRUE(session->messages().empty());
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1")
        << "Y at the restart question goes back to drawing";
    EXPECT_EQ(session->pixel(1, 0), 3) << "with the cursor shown";
    EXPECT_EQ(session->screen().mode, ScreenMode::graphics);
}

TEST(SaveCommand, KeepsTheBytesNeverDisplayedAndRoundTrips) {
    const Bytes image = busy_image();
    RunOptions options;
    options.files = {{"HAND.PIC", picture_file(0x4000, image)}};
    const auto saved = run(loading("HAND") + "<F2>y<Enter>COPY<Enter>y<Enter>", options);
    EXPECT_EQ(saved->program.picture.name, "COPY.PIC");
    const Bytes file = saved->folder.read("COPY.PIC");
    ASSERT_EQ(file.size(), 16392u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7),
              Bytes({0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_EQ(file.back(), 0x1A);
    const VideoMemory expected = without_band(as_video(image));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 7))
        << "the gaps after each half are kept, only the band is blank";

    RunOptions again;
    again.files = {{"COPY.PIC", file}};
    const auto loaded = run_from_loop("<Ctrl+F1>y<Enter>COPY<Enter>", again);
    EXPECT_EQ(loaded->program.picture.name, "COPY.PIC");
    // Byte for byte, the gaps included, but for the legend and the readout.
    const VideoMemory shown = without_band(without_cursor(*loaded));
    EXPECT_TRUE(shown == expected) << "the bytes never displayed too";
    EXPECT_TRUE(same_pixels(expected, shown));
    EXPECT_EQ(loaded->row(25), legend_and_readout);
}

// Without a tag, loading leaves the colours and the colour keys leave the
// bytes never displayed: the saved file is the same with or without them.
TEST(TaggedPicture, AnUntaggedOneIsSavedByteForByte) {
    RunOptions options;
    options.files = {{"HAND.PIC", picture_file(0x4000, busy_image())}};
    const auto plain = run(loading("HAND") + "<F2>n<Enter>y<Enter>", options);
    const auto coloured =
        run(start_keys +
                "<F8><Alt+C><Ctrl+F1>y<Enter>HAND<Enter><F8><Alt+C><Alt+C><F2>n<Enter>y<Enter>",
            options);
    EXPECT_EQ(coloured->screen().palette, 0);
    // Alt+C was pressed once before the load and twice after it; 3 shows that the load did not
    // start the count afresh.
    EXPECT_EQ(coloured->screen().background_colour, 3);
    const Bytes file = plain->folder.read("HAND.PIC");
    ASSERT_EQ(file.size(), 16392u);
    EXPECT_EQ(coloured->folder.read("HAND.PIC"), file);
    // Cutting 7 bytes off the front and 1 off the back leaves the bare image for the tag reader.
    EXPECT_FALSE(read_colour_tag(as_video(Bytes(file.begin() + 7, file.end() - 1))));
}

TEST(RenameDialog, AsksWithTheNameWithoutItsExtension) {
    EXPECT_EQ(run_from_loop("<F2>")->row(25), "[DEFAULT] - RENAME FILE <Y/N>");
    // The name is given at start-up here, with a drive, to show that the extension is dropped and
    // the drive is kept.
    const auto drive = run("<Space>B:HOUSE<Enter>n<Enter><Enter><Esc><F2>");
    EXPECT_EQ(drive->row(25), "[B:HOUSE] - RENAME FILE <Y/N>");
}

TEST(RenameDialog, EscAbandonsTheSaveWithTheCursorShown) {
    const auto session = run_from_loop("<Right><F2><Esc>");
    EXPECT_TRUE(folder_names(*session).empty());
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1");
    EXPECT_EQ(session->pixel(1, 0), 3);
}

TEST(RenameDialog, ANewNameLastsForLaterSaves) {
    // The second save answers n to the rename question and still goes to SKETCH.PIC, so one file
    // is left.
    const auto session =
        run_from_loop("<F2>y<Enter>sketch<Enter>y<Enter><Right><F2>n<Enter>y<Enter>");
    EXPECT_EQ(session->program.picture.name, "SKETCH.PIC");
    EXPECT_EQ(folder_names(*session), std::vector<std::string>{"SKETCH.PIC"});
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1");
}

TEST(RenameDialog, RefusedOrEscapedNamesAskTheRenameQuestionAgain) {
    // A name with a dot, one of nine letters where DOS allows eight, and one given up halfway.
    // Each time the stored name must stay DEFAULT.PIC.
    for (const char* name : {"MY.PIC<Enter>", "ABCDEFGHI<Enter>", "AB<Esc>"}) {
        const auto session = run_from_loop(std::string("<F2><Enter>") + name);
        EXPECT_EQ(session->row(25), "[DEFAULT] - RENAME FILE <Y/N>") << name;
        EXPECT_EQ(session->program.picture.name, "DEFAULT.PIC") << name;
    }
    // Enter alone at the question means yes; an empty name is accepted.
    const auto empty = run_from_loop("<F2><Enter><Enter>y<Enter>");
    // The extension is added to whatever was typed, so nothing plus .PIC becomes the whole file
    // name.
    EXPECT_EQ(empty->program.picture.name, ".PIC");
    EXPECT_EQ(empty->folder.read(".PIC").size(), 16392u);
}

TEST(SaveCommand, NAtTheRestartQuestionEndsAfterSaving) {
    // The final Right key is not meant to be read; it is there for the keys_left check below.
    const auto session = run_from_loop("<F2>n<Enter>N<Enter><Right>");
    EXPECT_EQ(session->folder.read("DEFAULT.PIC").size(), 16392u);
    EXPECT_EQ(session->screen().mode, ScreenMode::text);
    EXPECT_EQ(session->screen().text_foreground, 14);
    EXPECT_EQ(session->screen().text_background, 1);
    EXPECT_EQ(session->screen().border_colour, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(session->row(row), "");
    EXPECT_EQ(session->backend.keys_left(), 1u) << "nothing after the end is read";

    // Here a doubtful answer keeps the program running: besides y, Enter alone, Esc and q go back
    // to drawing.
    for (const char* other : {"y<Enter>", "<Enter>", "<Esc>", "q<Enter>"}) {
        const auto goes_on = run_from_loop(std::string("<F2>n<Enter>") + other);
        EXPECT_EQ(goes_on->screen().mode, ScreenMode::graphics) << other;
        EXPECT_EQ(goes_on->row(25), legend_and_readout) << other;
        EXPECT_EQ(goes_on->pixel(0, 0), 3) << other;
    }
}

TEST(ExitCommand, EndsWithoutSavingUnlessTheAnswerIsNo) {
    // The other way round from the restart question: Enter alone or a wrong letter ends the
    // program, while n and Esc stay in it.
    for (const char* yes : {"<Enter>", "y<Enter>", "Q<Enter>"}) {
        const auto session = run_from_loop(std::string("<Right><F6>") + yes + "<Right>");
        EXPECT_EQ(session->screen().mode, ScreenMode::text) << yes;
        EXPECT_EQ(session->backend.keys_left(), 1u) << yes;
        EXPECT_TRUE(folder_names(*session).empty()) << yes;
    }
    for (const char* no : {"n<Enter>", "N<Enter>", "<Esc>"}) {
        const auto session = run_from_loop(std::string("<F6>") + no);
        EXPECT_EQ(session->screen().mode, ScreenMode::graphics) << no;
        EXPECT_EQ(session->row(25), legend_and_readout) << no;
        EXPECT_EQ(session->pixel(0, 0), 3) << no << ": the cursor stays shown";
    }
    EXPECT_EQ(run_from_loop("<F6>")->row(25), "EXIT PROGRAM <Y/N>");
}

// A fault of the host's disk on the first attempt to write only.
std::function<int(FileOperation, const fs::path&)> fails_once(FileOperation when, int error) {
    // std::function copies its target, so the flag is shared: whichever copy fires first disarms
    // them all. The pointer also lets a lambda with const captures change the flag.
    auto armed = std::make_shared<bool>(true);
    return [=](FileOperation op, const fs::path&) {
        if (op != when || !*armed) return 0;
        *armed = false;
        return error;
    };
}

TEST(SaveCommand, ADiskThatRefusesKeepsTheOldFileAndGoesBackToDrawing) {
    struct Case {
        FileOperation when;
        int error;
        const char* message;
    };
    // Different errno values share a message: a read-only disk and denied access read as write
    // protected, no space and a used-up quota as full, too many open files and a missing device as
    // not available. The close and rename rows cover errors that show up only after the data was
    // handed over.
    const Case cases[] = {{FileOperation::open_write, EROFS, "DISK WRITE PROTECTED!!"},
                          {FileOperation::open_write, EACCES, "DISK WRITE PROTECTED!!"},
                          {FileOperation::write, ENOSPC, "DISK FULL!!"},
                          {FileOperation::close, EDQUOT, "DISK FULL!!"},
                          {FileOperation::rename, ENOSPC, "DISK FULL!!"},
                          {FileOperation::open_write, EMFILE, "DEVICE NOT AVAILABLE!!"},
                          {FileOperation::open_write, ENODEV, "DEVICE NOT AVAILABLE!!"}};
    // Unlike the blank picture being saved, so replacing or cutting the old file would show.
    const Bytes old_file = picture_file(0x4000, busy_image());
    for (const Case& c : cases) {
        RunOptions options;
        options.files = {{"DEFAULT.PIC", old_file}};
        options.fault = fails_once(c.when, c.error);
        const auto failed = run_from_loop("<Right><F2>n<Enter>", options);
        EXPECT_EQ(failed->folder.read("DEFAULT.PIC"), old_file) << c.message;
        EXPECT_EQ(folder_names(*failed), std::vector<std::string>{"DEFAULT.PIC"})
            << c.message << ": nothing left beside it";
        EXPECT_EQ(failed->row(25), "1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1")
            << c.message << ": no restart question";
        EXPECT_EQ(failed->pixel(1, 0), 3);
        EXPECT_EQ(failed->messages(), std::vector<std::string>{c.message});

        // The picture is still there to be saved again.
        options.fault = fails_once(c.when, c.error);
        // The fault was armed again because the first run used it up. The first save here fails,
        // the second goes through and reaches the restart question.
        const auto retried = run_from_loop("<Right><F2>n<Enter><F2>n<Enter>y<Enter>", options);
        // All zeros: nothing was drawn, and the cursor at (1, 0) is not saved.
        EXPECT_EQ(retried->folder.read("DEFAULT.PIC"), picture_file(0x4000, Bytes(16384, 0)))
            << c.message;
    }
}

TEST(SaveCommand, AFaultNobodyCanMendEndsTheProgramAndKeepsTheOldFile) {
    const Bytes old_file = picture_file(0x4000, busy_image());
    RunOptions options;
    options.files = {{"DEFAULT.PIC", old_file}};
    options.fault = fails_once(FileOperation::write, EIO);
    const auto session = run_from_loop("<F2>n<Enter>", options);
    EXPECT_EQ(session->folder.read("DEFAULT.PIC"), old_file);
    EXPECT_EQ(session->screen().mode, ScreenMode::text);
    EXPECT_EQ(session->row(12),
              "ERROR 57  IN LINE " + std::to_string(site_number(FailureSite::picture_save)));
}

TEST(PictureNames, NamesThatLeaveTheDriveFolderAreRefused) {
    // Absolute paths with either slash, with and without a drive, and a bare drive letter. A
    // doubled backslash here is a single one in the name.
    for (const char* name : {"/tmp/Q7", "C:/Q7", "\\Q7", "C:\\tmp\\Q7", "A:Q7"}) {
        const auto saved = run_from_loop(std::string("<F2>y<Enter>") + name + "<Enter>");
        EXPECT_EQ(saved->messages(), std::vector<std::string>{"DEVICE NOT AVAILABLE!!"}) << name;
        EXPECT_EQ(saved->row(25), legend_and_readout) << name;
        EXPECT_TRUE(folder_names(*saved).empty()) << name;
        // Looks outside the session's folder as well, where such a name would lead if it were used
        // as a path.
        EXPECT_FALSE(fs::exists("/tmp/Q7.PIC")) << name;
        EXPECT_FALSE(fs::exists(saved->folder.path().parent_path() / "Q7.PIC")) << name;

        // Loading refuses the same names with its own message and asks again, whereas saving goes
        // back to drawing.
        const auto loaded = run_from_loop(std::string("<Ctrl+F1>y<Enter>") + name + "<Enter>");
        EXPECT_EQ(loaded->row(25), "LOAD A FILE <Y/N>") << name << ": refused and asked again";
        EXPECT_EQ(loaded->messages(), std::vector<std::string>{".PIC FILE NOT FOUND!"}) << name;
    }
}

TEST(PictureNames, AreMatchedWithoutRegardToCase) {
    const Bytes image = busy_image();
    RunOptions options;
    // On disk in lower case, typed in mixed case, kept by the program in upper case; the save must
    // still find the same file.
    options.files = {{"house.pic", picture_file(0x4000, image)}};
    const auto session =
        run_from_loop("<Ctrl+F1>y<Enter>House<Enter><F2>n<Enter>y<Enter>", options);
    EXPECT_EQ(session->program.picture.name, "HOUSE.PIC");
    EXPECT_EQ(folder_names(*session), std::vector<std::string>{"house.pic"})
        << "the save replaced the file rather than making a second one";
    const Bytes file = session->folder.read("house.pic");
    ASSERT_EQ(file.size(), 16392u);
    const VideoMemory expected = without_band(as_video(image));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + 7));
}

TEST(LoadCommand, NoOrEscLeavesThePictureAsItWas) {
    for (const char* answer : {"n<Enter>", "N<Enter>", "<Esc>"}) {
        const auto session = run_from_loop(std::string("<Right><Ctrl+F1>") + answer);
        EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1") << answer;
        EXPECT_EQ(session->pixel(1, 0), 3) << answer;
        EXPECT_EQ(session->program.picture.name, "DEFAULT.PIC");
    }
    EXPECT_EQ(run_from_loop("<Ctrl+F1>")->row(25), "LOAD A FILE <Y/N>");
    EXPECT_EQ(run_from_loop("<Ctrl+F1><Enter>")->row(25), "FILE NAME");
}

TEST(LoadCommand, LoadsAHandMadeFileWithTheCursorOnTop) {
    const Bytes image = busy_image();
    RunOptions options;
    options.files = {{"HAND.PIC", picture_file(0x4000, image)}};
    // The cursor keeps its place at (3, 0) through the load, so it has to be taken off there
    // before comparing.
    const auto session = run_from_loop("<Right*3><Ctrl+F1>y<Enter>hand<Enter>", options);
    EXPECT_EQ(session->program.picture.name, "HAND.PIC");
    EXPECT_TRUE(
        same_pixels(without_band(as_video(image)), without_band(without_cursor(*session, 3, 0))));
    // The legend and the readout are written over the loaded band.
    EXPECT_EQ(session->row(25).substr(0, 25), "1.GREEN 2.RED 3.BROWN    ");
    EXPECT_FALSE(session->program.drawing_changed_since_saved());
}

// Starts from a picture of 0x55 bytes everywhere, then loads PIECE.PIC.
std::unique_ptr<Session> load_over_full(const Bytes& piece) {
    // Two loads in one run: a byte the second leaves alone still reads 0x55, colour 1 in each of
    // its four pixels.
    RunOptions options;
    options.files = {{"FULL.PIC", picture_file(0x4000, Bytes(16384, 0x55))}, {"PIECE.PIC", piece}};
    return run(loading("FULL") + "<Ctrl+F1>y<Enter>PIECE<Enter>", options);
}

TEST(LoadCommand, TheLengthWordSaysHowMuchIsCopied) {
    struct Case {
        const char* what;
        int length_word;
        std::size_t image_bytes;
        std::size_t replaced;  // display memory bytes 0..replaced-1 come from the file
    };
    // replaced is the smallest of the length word, the image bytes in the file and the 16384 of
    // display memory: for 0xFFFF and 16884 bytes it is 16384, for 100 and 16384 it is 100.
    const Case cases[] = {{"a full image", 0x4000, 16384, 16384},
                          {"one byte short of full, as some programs write", 16383, 16383, 16383},
                          {"the even rows only", 8000, 8000, 8000},
                          {"bytes after the image", 100, 16384, 100},
                          {"more than display memory holds", 0xFFFF, 16384 + 500, 16384},
                          {"no image at all", 0, 0, 0}};
    for (const Case& c : cases) {
        const Bytes image = busy_image(c.image_bytes, 1);
        // The bytes 1A EE EE behind the image must not reach display memory; with a length of
        // 16383, taking one byte too many would put 0x1A in the last place.
        const auto session = load_over_full(picture_file(c.length_word, image, {0x1A, 0xEE, 0xEE}));
        EXPECT_EQ(session->program.picture.name, "PIECE.PIC") << c.what;
        EXPECT_EQ(session->row(25).substr(0, 25), "1.GREEN 2.RED 3.BROWN    ")
            << c.what << ": loaded";
        const VideoMemory video = without_cursor(*session);
        // The first half holds the even rows, 80 bytes each. Stopping at 8000 - 320 = 7680 leaves
        // out the four of them that lie in the band, where the legend and readout were written
        // over the picture.
        for (std::size_t i = 0; i < 8000 - 80 * 4; ++i) {
            const std::uint8_t expected = i < c.replaced ? image[i] : 0x55;
            if (video[i] != expected) {
                ADD_FAILURE() << c.what << ": byte " << i;
                break;
            }
        }
        // The odd rows start at 8192. After a load of 8000 bytes they must all still hold 0x55.
        for (std::size_t i = 8192; i < 8192 + 8000 - 80 * 4; ++i) {
            const std::uint8_t expected = i < c.replaced ? image[i] : 0x55;
            if (video[i] != expected) {
                ADD_FAILURE() << c.what << ": byte " << i;
                break;
            }
        }
        // The last byte is never displayed. A full image holds 0xFD there, so a full load and one
        // a byte short can be told apart.
        if (c.replaced == 16384) {
            EXPECT_EQ(video[16383], image[16383]) << c.what;
        } else {
            EXPECT_EQ(video[16383], 0x55) << c.what;
        }
    }
}

TEST(LoadCommand, AFileThatFailsShowsTheMessageAndAsksAgain) {
    struct Case {
        const char* what;
        std::optional<Bytes> file;
        std::size_t copied;
    };
    Bytes wrong_marker = picture_file(0x4000, busy_image(16384, 2));
    wrong_marker[0] = 0xFE;
    // The header promises 16384 bytes but 5000 follow, without a closing byte.
    const Bytes short_file = picture_file(0x4000, busy_image(5000, 2), {});
    // copied is how many bytes reach display memory before the failure: a bad or missing header
    // stops the load at once, a short image only when it runs out.
    const Case cases[] = {{"missing", std::nullopt, 0},
                          {"empty", Bytes{}, 0},
                          {"wrong marker", wrong_marker, 0},
                          {"header cut short", Bytes{0xFD, 0x00, 0xB8}, 0},
                          {"image cut short", short_file, 5000}};
    for (const Case& c : cases) {
        RunOptions options;
        options.files = {{"FULL.PIC", picture_file(0x4000, Bytes(16384, 0x55))}};
        if (c.file) options.files.push_back({"PIECE.PIC", *c.file});
        const auto asking = run(loading("FULL") + "<Right><Ctrl+F1>y<Enter>PIECE<Enter>", options);
        EXPECT_EQ(asking->row(25), "LOAD A FILE <Y/N>") << c.what;
        EXPECT_EQ(asking->program.picture.name, "PIECE.PIC")
            << c.what << ": the name that failed is kept";
        EXPECT_EQ(asking->messages(), std::vector<std::string>{".PIC FILE NOT FOUND!"}) << c.what;

        const auto after =
            run(loading("FULL") + "<Right><Ctrl+F1>y<Enter>PIECE<Enter>n<Enter>", options);
        EXPECT_EQ(after->row(25).substr(0, 25), "1.GREEN 2.RED 3.BROWN    ") << c.what;
        // The cursor is shown again at (1, 0): taking it off gives the picture.
        const VideoMemory video = without_cursor(*after, 1, 0);
        const Bytes image = busy_image(5000, 2);
        EXPECT_EQ(video[0], c.copied ? image[0] : 0x55) << c.what;
        EXPECT_EQ(video[4999], c.copied ? image[4999] : 0x55) << c.what;
        EXPECT_EQ(video[5000], 0x55) << c.what;
        // A failed load that copied part of an image has changed the drawing; one that stopped at
        // the header has not.
        EXPECT_EQ(after->program.drawing_changed_since_saved(), c.copied != 0) << c.what;
    }
}

TEST(LoadCommand, AFailedNameIsWhereTheNextSaveGoes) {
    // The rename question is answered with n, so the name comes from the failed load alone.
    const auto session = run_from_loop("<Ctrl+F1>y<Enter>GONE<Enter>n<Enter><F2>n<Enter>y<Enter>");
    EXPECT_EQ(folder_names(*session), std::vector<std::string>{"GONE.PIC"});
}

}  // namespace
}  // namespace zadiriz::testing
