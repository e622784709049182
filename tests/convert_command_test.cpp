// SPDX-License-Identifier: GPL-2.0-or-later
// --convert and --thumbnail through the real binary: what they write, what
// they say, and what they leave behind when they cannot.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "binary_run.h"
#include "convert/conversion.h"
#include "formats/colour_tag.h"
#include "formats/picture_format.h"
#include "harness.h"
#include "png_fixtures.h"

namespace zadiriz::testing {
namespace {

using Outcome = BinaryRun;

// The whole file as one string. A file that cannot be opened gives an empty string and no error,
// so a missing dump shows up later as text that was not found.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names of whatever lies directly in the folder: files, folders, links and pipes, without going
// down into subfolders. A directory iterator promises no order, so the names are sorted; the sort
// goes by bytes, which puts BACK.PIC before given.pic, and the expected lists must be written in
// that order.
std::vector<std::string> names_in(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Four bars, each 80 pixels wide, in colours 0 to 3: colour 2 covers columns 160 to 239. The
// diagonal makes the rows differ from one another. Rows 192 to 199 stay 0 from the initialiser,
// which the tests that mask the status band rely on.
VideoMemory stripes() {
    VideoMemory video{};
    for (int colour = 0; colour < 4; ++colour)
        fill_box(video, 80 * colour, 0, 80 * colour + 79, 191, colour);
    draw_line(video, 0, 0, 319, 191, 3);
    return video;
}

TEST(ConvertCommand, ConvertsBothWaysAndNamesTheColoursItChose) {
    TempFolder folder;
    const std::vector<std::uint8_t> picture = picture_file_bytes(stripes());
    folder.write("in.pic", picture);

    Outcome outcome = run_binary("--convert in.pic out.png --palette 1 --background 9", folder);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    // Turning a .PIC into a .PNG prints nothing on either stream; the line about colours belongs
    // to the other direction.
    EXPECT_EQ(outcome.output + outcome.errors, "");
    EXPECT_EQ(folder.read("out.png"), picture_to_png(stripes(), {1, 9}, 0));

    // No colours are given this time, so the converter has to pick them from the PNG and print
    // what it picked. The PNG was drawn in palette 1 on background 9, and that is the pair it must
    // find again. The upper-case extension is accepted as well.
    outcome = run_binary("--convert out.png BACK.PIC", folder);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.output, "palette 1, background 9\n");
    const std::vector<std::uint8_t> back = folder.read("BACK.PIC");
    // The comparisons below read up to byte 15879 without checking bounds, so a file of another
    // size has to stop the test here.
    ASSERT_EQ(back.size(), picture.size());
    // The drawing area: rows 0 to 191, 80 bytes each in the two halves.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 7 + 96 * 80, picture.begin()));
    // The second half starts at byte 8199, after 7 header bytes and 8192 of the first half, and 96
    // rows of 80 bytes make 7680. The rest of each half is left out of the comparison: a converted
    // picture also carries a colour tag, which in.pic has not got, so the whole files need not be
    // equal.
    EXPECT_TRUE(std::equal(back.begin() + 7 + 8192, back.begin() + 7 + 8192 + 96 * 80,
                           picture.begin() + 7 + 8192));

    // With both colours given there is nothing left to choose, so the line that reports the choice
    // must not appear.
    outcome =
        run_binary("--convert out.png given.pic --palette 1 --background 9 --dither none", folder);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.output, "");

    outcome = run_binary("--thumbnail in.pic thumb.png 128", folder);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(folder.read("thumb.png"), picture_thumbnail(stripes(), {0, 0}, 128));

    // The exact list also shows that no temporary file stays behind after a success, and that
    // output names keep the case they were typed in.
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"BACK.PIC", "given.pic", "in.pic",
                                                          "out.png", "thumb.png"}));
}

// Each case goes through --convert and --thumbnail, and both must arrive at the same colours. An
// option replaces its own half of the pair and leaves the other: the tag {1, 9} with --palette 0
// is shown as {0, 9}. An untagged picture starts from {0, 0}.
TEST(ConvertCommand, APictureIsShownInTheColoursOfItsTag) {
    TempFolder folder;
    VideoMemory tagged = stripes();
    // The tag is stored in the video memory itself, so picture_file_bytes takes it into the file
    // with the pixels.
    write_colour_tag(tagged, {1, 9});
    folder.write("tagged.pic", picture_file_bytes(tagged));
    folder.write("plain.pic", picture_file_bytes(stripes()));
    struct Case {
        const char* arguments;
        ScreenColours shown;
    };
    const Case cases[] = {
        {"tagged.pic", {1, 9}},
        {"tagged.pic --palette 0", {0, 9}},
        {"tagged.pic --background 4", {1, 4}},
        {"tagged.pic --palette 0 --background 0", {0, 0}},
        {"plain.pic", {0, 0}},
        {"plain.pic --background 2", {0, 2}},
    };
    const VideoMemory plain = stripes();
    for (const Case& c : cases) {
        const bool is_tagged = std::string(c.arguments).starts_with("tagged");
        // The expected image has to be drawn from the same memory the input file was made from,
        // tag included.
        const VideoMemory& video = is_tagged ? tagged : plain;
        // The names first, then the options.
        const auto with_names = [&](const char* names) {
            // The names go in right behind the input's ".pic", four characters long: "tagged.pic
            // --palette 0" becomes "tagged.pic out.png --palette 0". Every case must therefore
            // contain ".pic"; without options the insertion point is simply the end of the string.
            std::string arguments = c.arguments;
            return arguments.insert(arguments.find(".pic") + 4, names);
        };
        // The same two output names serve every case, so from the second case on the program is
        // also replacing a file that already exists.
        Outcome outcome = run_binary("--convert " + with_names(" out.png"), folder);
        EXPECT_EQ(outcome.status, 0) << c.arguments << ": " << outcome.errors;
        EXPECT_EQ(folder.read("out.png"), picture_to_png(video, c.shown, 0)) << c.arguments;
        const std::string thumbnail = with_names(" thumb.png 96");
        outcome = run_binary("--thumbnail " + thumbnail, folder);
        EXPECT_EQ(outcome.status, 0) << thumbnail << ": " << outcome.errors;
        EXPECT_EQ(folder.read("thumb.png"), picture_thumbnail(video, c.shown, 96)) << thumbnail;
    }
    // What the converter makes carries the colours it chose.
    ASSERT_EQ(run_binary("--convert out.png back.pic --palette 1 --background 12", folder).status,
              0);
    const std::vector<std::uint8_t> back = folder.read("back.pic");
    VideoMemory video{};
    ASSERT_EQ(decode_picture(back, video), 0);
    // out.png was last drawn in {0, 2} by the final case, so {1, 12} can only have come from the
    // options of this conversion.
    EXPECT_EQ(read_colour_tag(video), (ColourTag{1, 12}));
}

TEST(ConvertCommand, TheConvertedPictureLoadsInTheProgram) {
    TempFolder folder;
    folder.write("in.pic", picture_file_bytes(stripes()));
    // The picture goes to PNG and back before the program sees it, so a fault in either direction,
    // or in loading the result, ends up as differing pixels below.
    ASSERT_EQ(run_binary("--convert in.pic shown.png", folder).status, 0);
    ASSERT_EQ(run_binary("--convert shown.png CONV.PIC", folder).status, 0);
    RunOptions options;
    options.files = {{"CONV.PIC", folder.read("CONV.PIC")}};
    // The name is typed in lower case and without its extension, while the file in the session is
    // CONV.PIC.
    const auto session = run("<Space>conv<Enter>y<Enter><Enter><Esc>", options);
    // Below the cursor's corner, the drawing area is the picture's.
    VideoMemory shown = session->screen().video;
    VideoMemory expected = stripes();
    // Copying the expected pixels into the corner takes those 64 pixels out of the comparison. The
    // status band is cleared instead, because stripes() leaves rows 192 to 199 at 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) set_pixel(shown, x, y, read_pixel(expected, x, y));
    for (int y = 192; y < 200; ++y)
        for (int x = 0; x < screen_width; ++x) set_pixel(shown, x, y, 0);
    EXPECT_TRUE(same_pixels(expected, shown));
}

// The folder is first filled with inputs that fail in different ways; then each request must end
// with status 1 and a single line naming the trouble. What the folder holds at the end is compared
// with what was put there, so a partial output from any one of the runs would show.
TEST(ConvertCommand, BadInputOrOutputSaysSoOnceAndLeavesNothingHalfWritten) {
    TempFolder folder;
    const std::vector<std::uint8_t> picture = picture_file_bytes(stripes());
    folder.write("in.pic", picture);
    folder.write("text.pic", {'h', 'e', 'l', 'l', 'o', '\n'});
    folder.write("empty.pic", {});
    // 9000 bytes keep the 7-byte header whole and break off inside the second half, which starts
    // at byte 8199. The file is thus still recognised as a picture and reported as ending early,
    // unlike text.pic.
    folder.write("short.pic", std::vector<std::uint8_t>(picture.begin(), picture.begin() + 9000));
    const std::vector<std::uint8_t> png = picture_to_png(stripes(), {0, 0}, 0);
    // The first half of the file keeps the PNG signature, so the complaint is about the missing
    // end and not about the kind of file.
    folder.write("short.png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2));
    folder.write("text.png", {'h', 'e', 'l', 'l', 'o', '\n'});
    // The size claimed here comes to 10,000,000,000 pixels; the refusal must quote the claimed
    // width and height.
    folder.write("huge.png", png_claiming_size(100000, 100000));
    folder.write("old.png", {'o', 'l', 'd'});
    // A text screen's dump: the marker, but another length.
    std::vector<std::uint8_t> text_dump = picture;
    // Byte 6 is the last of the header and belongs to the length. The file itself keeps its full
    // size, so the refusal has to come from the length the header states.
    text_dump[6] = 0x10;
    folder.write("dump.pic", text_dump);
    // What is not a regular file is not opened, so a pipe with no writer
    // cannot hold the conversion up.
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.pic");
    // These devices supply bytes without end, so a converter that read its input up to the end
    // would never finish.
    std::filesystem::create_symlink("/dev/urandom", folder.path() / "noise.png");
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.pic").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "folder.png");
    std::filesystem::create_directory(folder.path() / "locked");
    ::chmod((folder.path() / "locked").c_str(), 0555);
    // Root may write into a folder whatever its mode bits say, so the case of the locked folder
    // can only be tried as another user.
    const bool root = ::geteuid() == 0;

    // The second string is a fragment that must occur in the error line. It usually names the
    // input, but for the folder that does not exist it names the output, since in.pic itself is
    // fine.
    const std::pair<std::string, std::string> cases[] = {
        {"--convert text.pic out.png", "text.pic: not a picture file"},
        {"--convert short.pic out.png", "short.pic: the picture file ends early"},
        {"--convert empty.pic out.png", "empty.pic: the file is empty"},
        {"--convert missing.pic out.png", "missing.pic: cannot read"},
        {"--convert short.png out.pic", "short.png: the PNG file ends early"},
        {"--convert text.png out.pic", "text.png: not a PNG file"},
        {"--convert huge.png out.pic", "100000 by 100000 pixels"},
        {"--convert in.pic no/such/folder/out.png", "out.png: cannot write"},
        {"--thumbnail text.pic out.png 128", "text.pic: not a picture file"},
        {"--convert text.pic old.png", "not a picture file"},
        {"--convert dump.pic out.png", "dump.pic: not a picture file"},
        {"--thumbnail dump.pic out.png 64", "dump.pic: not a picture file"},
        {"--convert zero.pic out.png", "zero.pic: is not a regular file"},
        {"--convert noise.png out.pic", "noise.png: is not a regular file"},
        {"--convert pipe.pic out.png", "pipe.pic: is not a regular file"},
        {"--thumbnail pipe.pic out.png 64", "pipe.pic: is not a regular file"},
        {"--convert pipe.png out.pic", "pipe.png: is not a regular file"},
        {"--convert folder.png out.pic", "folder.png: is a folder"},
    };
    for (const auto& [arguments, words] : cases) {
        const Outcome outcome = run_binary(arguments, folder);
        EXPECT_EQ(outcome.status, 1) << arguments;
        EXPECT_NE(outcome.errors.find(words), std::string::npos)
            << arguments << ": " << outcome.errors;
        // Counting line ends catches a second report of the same failure or a usage text printed
        // after it.
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << arguments;
    }
    if (!root) {
        const Outcome outcome = run_binary("--convert in.pic locked/out.png", folder);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.errors.find("Permission denied"), std::string::npos) << outcome.errors;
    }
    // A conversion that fails on its input must leave an existing output as it was, not emptied or
    // removed.
    EXPECT_EQ(folder.read("old.png"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // The folder is looked into separately because names_in does not go down into subfolders.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "locked"));
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{
                                    "dump.pic", "empty.pic", "folder.png", "huge.png", "in.pic",
                                    "locked", "noise.png", "old.png", "pipe.pic", "pipe.png",
                                    "short.pic", "short.png", "text.pic", "text.png", "zero.pic"}));
}

// Status 2 marks a request that is wrong in itself, against status 1 for a conversion that was
// tried and failed. No in.png is ever written here, yet the requests naming it get status 2 as
// well: the options are judged before the input file is looked for.
TEST(ConvertCommand, RefusesRequestsThatDoNotMakeSense) {
    TempFolder folder;
    folder.write("in.pic", picture_file_bytes(stripes()));
    // The numeric cases sit just past the limit: palette 2 where 0 and 1 exist, background 16
    // where 15 is the last. --dither goes with PNG input and --scale with picture input, so each
    // is tried with the wrong one.
    const std::pair<const char*, const char*> cases[] = {
        {"--convert in.pic out.bmp", "a .PIC into a .PNG or a .PNG into a .PIC"},
        {"--convert in.pic out.pic", "a .PIC into a .PNG or a .PNG into a .PIC"},
        {"--convert in.pic", "needs a value"},
        {"--convert in.pic out.png --dither ordered", "--dither is for converting a PNG"},
        {"--convert in.png out.pic --scale 2", "--scale is for converting a picture"},
        {"--palette 1", "go with --convert"},
        {"--convert in.pic out.png --palette 2", "--palette wants 0 or 1"},
        {"--convert in.pic out.png --background 16", "--background wants a colour from 0 to 15"},
        {"--convert in.png out.pic --dither bayer", "--dither wants none, ordered or diffusion"},
        {"--thumbnail in.pic out.png 0", "--thumbnail wants a size"},
        {"--thumbnail in.pic out.png big", "--thumbnail wants a size"},
        {"--convert in.pic out.png --keys x.keys", "run alone"},
        {"--convert in.pic a.png --thumbnail in.pic b.png 64", "one --convert or --thumbnail"},
    };
    for (const auto& [arguments, words] : cases) {
        const Outcome outcome = run_binary(arguments, folder);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_NE(outcome.errors.find(words), std::string::npos)
            << arguments << ": " << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << arguments;
    }
    // Neither a refused output nor a temporary file may appear.
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"in.pic"}));
}

// A converted picture carries its colours: loading it shows them, F8 and
// Alt+C keep its tag up to date, and the saved file comes back in the
// colours it was saved in, at start-up too.
TEST(TaggedPicture, KeepsTheColoursShown) {
    TempFolder folder;
    folder.write("in.png", picture_to_png(stripes(), {1, 9}, 1));
    ASSERT_EQ(run_binary("--convert in.png photo.pic --palette 1 --background 9", folder).status,
              0);
    const auto converted = folder.read("photo.pic");
    ASSERT_EQ(converted.size(), static_cast<std::size_t>(picture_file_size));
    // Drops the header and returns the video memory, where the tag is kept. The copy does not
    // check the length, so callers assert the file's size first.
    const auto video_of = [](const std::vector<std::uint8_t>& file) {
        VideoMemory video{};
        std::copy_n(file.begin() + picture_header_size, video_memory_size, video.begin());
        return video;
    };
    ASSERT_EQ(read_colour_tag(video_of(converted)), (ColourTag{1, 9}));
    RunOptions options;
    options.files = {{"photo.pic", converted}};

    // Shared by the runs below, so each of them begins with the converted picture loaded in its
    // tagged colours.
    const std::string loading = start_keys + "<Ctrl+F1>y<Enter>PHOTO<Enter>";
    const auto loaded = run(loading, options);
    EXPECT_EQ(loaded->screen().palette, 1);
    EXPECT_EQ(loaded->screen().background_colour, 9);
    // Text row 25 lies in pixel rows 192 to 199, the status band. Its legend must name the colours
    // of palette 1, so the tag has to reach the text as well as the screen's settings.
    EXPECT_EQ(loaded->row(25).substr(0, 25), "1.CYAN 2.MAGENTA 3.WHITE ");

    // Erasing the whole screen, kept or refused, takes the pixels, not the
    // colours the picture is seen in.
    for (const char* answer : {"y", "n"}) {
        // Each run gets its own fresh copy of the tagged file, erases, then saves under the same
        // name; the result is read back from that session's folder.
        const auto erased =
            run(loading + "<Alt+E>a<Enter>" + answer + "<Enter><F2>n<Enter>y<Enter>", options);
        const std::vector<std::uint8_t> file = erased->folder.read("photo.pic");
        ASSERT_EQ(file.size(), static_cast<std::size_t>(picture_file_size)) << answer;
        EXPECT_EQ(read_colour_tag(video_of(file)), (ColourTag{1, 9})) << answer;
    }

    const auto saved = run(loading + "<F8><Alt+C><F2>n<Enter>y<Enter>", options);
    const std::vector<std::uint8_t> file = saved->folder.read("photo.pic");
    ASSERT_EQ(file.size(), static_cast<std::size_t>(picture_file_size));
    // Between them the two keys take palette 1 to 0 and background 9 to 10, and the saved tag must
    // follow both.
    EXPECT_EQ(read_colour_tag(video_of(file)), (ColourTag{0, 10}));

    // A new session receives nothing but the saved file, so the colours seen after loading it from
    // the opening questions must come from its tag.
    RunOptions again;
    again.files = {{"PHOTO.PIC", file}};
    const auto started = run("<Space>PHOTO<Enter><Enter><Enter><Enter><Esc>", again);
    EXPECT_EQ(started->screen().palette, 0);
    EXPECT_EQ(started->screen().background_colour, 10);
    VideoMemory shown = started->screen().video;
    const VideoMemory expected = video_of(file);
    // The corner and the status band are taken over from the file rather than cleared, since a
    // file saved by the program need not have zeros there.
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if ((x < 8 && y < 8) || y >= 192) set_pixel(shown, x, y, read_pixel(expected, x, y));
    EXPECT_TRUE(same_pixels(expected, shown));

    // Loaded at start-up, the picture passes through the help page, and the
    // directory listing takes the text screen too: the tag outlasts both.
    const auto resaved =
        run("<Space>PHOTO<Enter><Enter><Enter><Enter><Esc><Alt+D>C<Enter><Esc><F2>n<Enter>y<Enter>",
            again);
    const std::vector<std::uint8_t> kept = resaved->folder.read("PHOTO.PIC");
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(picture_file_size));
    EXPECT_EQ(read_colour_tag(video_of(kept)), (ColourTag{0, 10}));
}

// A desktop hands over the file's own name: the program opens it under the
// name it knows it by, its alias when the name is long.
TEST(StartPicture, ItsFolderIsDriveCAndTheSetupDialogOffersIt) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "art");
    // This empty file already holds the first alias, so "my holiday.pic" has to become MYHOLI~2.
    folder.write("art/MYHOLI~1.PIC", {});
    // The title, then Enter at each question up to the last line.
    const std::string setup = "<Space><Enter><Enter><Enter>";
    // These keys stop at the question for the file name, so the text dumped at the end of the run
    // still shows what is being offered.
    folder.write("setup.keys", std::vector<std::uint8_t>(setup.begin(), setup.end()));
    // Enter there goes on: the picture is loaded; Esc leaves the help page.
    const std::string start = setup + "<Enter><Esc>";
    folder.write("start.keys", std::vector<std::uint8_t>(start.begin(), start.end()));

    // A short name is just put in upper case. "my holiday.pic" loses its blank, is cut to MYHOLI
    // and gets a number; PAINTING has exactly eight letters and needs no alias.
    const std::pair<const char*, const char*> cases[] = {
        {"house.pic", "HOUSE"}, {"my holiday.pic", "MYHOLI~2"}, {"PAINTING.Pic", "PAINTING"}};
    for (const auto& [name, known] : cases) {
        folder.write(std::string("art/") + name, picture_file_bytes(stripes()));
        // The quotes keep a name with a blank together as one argument.
        const std::string argument = std::string(" 'art/") + name + "'";
        Outcome outcome = run_binary("--keys setup.keys --dump-text setup.txt" + argument, folder);
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        const std::string text = read_text(folder.path() / "setup.txt");
        // The name is expected twice, first in the hint with its extension and then as the answer
        // already filled in: "HOUSE.PIC> HOUSE".
        const std::string offered = std::string(known) + ".PIC> " + known;
        EXPECT_NE(text.find("ENTER FILE NAME NO EXTENTION :<ENTER = " + offered), std::string::npos)
            << text;

        outcome = run_binary("--keys start.keys --dump-pic shown.pic" + argument, folder);
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        const std::vector<std::uint8_t> shown_file = folder.read("shown.pic");
        ASSERT_EQ(shown_file.size(), static_cast<std::size_t>(picture_file_size)) << name;
        VideoMemory shown{};
        std::copy_n(shown_file.begin() + picture_header_size, video_memory_size, shown.begin());
        const VideoMemory expected = stripes();
        // The cursor's corner and the status band are the program's own.
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if ((x < 8 && y < 8) || y >= 192)
                    set_pixel(shown, x, y, read_pixel(expected, x, y));
        EXPECT_TRUE(same_pixels(expected, shown)) << name;
        // Removed so that the next name meets only the alias file in the folder.
        std::filesystem::remove(folder.path() / "art" / name);
    }
}

// Without a terminal (a desktop's double click) the window shows the line
// too; headless, standard error and the status are all.
TEST(StartPicture, RefusesFilesTheProgramCannotOpen) {
    TempFolder folder;
    const std::vector<std::uint8_t> picture = picture_file_bytes(stripes());
    // Every one of these files holds a valid picture, so the refusals below can only be about the
    // name or the number of files, never the contents.
    for (const char* name : {"holidays.pic", "my pic.pic", "house.png", "+ +.pic", ".hidden.pic",
                             "\xC3\xA9\xC3\xA9.pic"})
        folder.write(name, picture);
    std::filesystem::create_directory(folder.path() / "dir.pic");
    const std::pair<const char*, const char*> cases[] = {
        {"missing.pic", "is not a picture file that exists"},
        {"dir.pic", "'dir.pic' is a folder, not a picture"},
        {"house.png", "ending in .PIC, not 'house.png'"},
        {"'+ +.pic'", "cannot give '+ +.pic' a short name"},
        {".hidden.pic", "cannot give '.hidden.pic' a short name"},
        {"\xC3\xA9\xC3\xA9.pic", "a letter or digit before .PIC"},
        {"holidays.pic holidays.pic", "one picture file at a time"},
    };
    for (const auto& [arguments, words] : cases) {
        const Outcome outcome = run_binary(std::string("--headless ") + arguments, folder);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_NE(outcome.errors.find(words), std::string::npos)
            << arguments << ": " << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << arguments;
    }
    // Two names from the same folder that must be accepted: one of exactly eight letters, and one
    // with a blank in it.
    EXPECT_EQ(run_binary("--headless holidays.pic", folder).status, 0);
    EXPECT_EQ(run_binary("--headless 'my pic.pic'", folder).status, 0);
}

}  // namespace
}  // namespace zadiriz::testing
