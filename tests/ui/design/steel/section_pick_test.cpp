// The section picker's list and the section-reference request and split.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "design/steel/section_pick.h"

using namespace korvel::steel;

namespace {

// Checks how table lines become the picker's list and how a section name travels between the
// dialog's boxes and the picker. SectionPickRows takes a request and the lines and gives a
// caption, rows and a starting row counted from 1, where 0 means no match; PickedSectionName turns
// a row number into the answer. On the dialog's side, boxes are read into slots, SectionRequest
// builds the request, SplitSectionAnswer puts the answer into the slots and WriteSectionBoxes
// fills the boxes. Table puts three heading lines in front of the data, the number the list skips.
std::vector<std::string> Table(std::vector<std::string> rows)
{
    std::vector<std::string> lines = {"鋼材テーブル", "H,B,tw,tf,r", "単位 mm cm2 cm4"};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

TEST(SectionPickList, HRowShowsMasksAndReturnsNormalisedNameWithRadius)
{
    // The file writes 300.0 and 6.50, the request 300 and 6.5. Both sides are compared in the
    // normalised form, so the row is found. A row keeps three texts: Shown with the display mask
    // (9 becomes 9.0), Match without the radius, and Returned with the radius 13 added.
    const auto list = SectionPickRows("H-300x150x6.5x9",
                                      Table({"300.0,150,6.50,9,13,46.78,7210,508,12.4,3.29,481,67.7"}));
    EXPECT_EQ(list.Caption, "Ｈ形鋼");
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].Shown, "H-300x150x6.5x9.0");
    EXPECT_EQ(list.Rows[0].Match, "H-300x150x6.5x9");
    EXPECT_EQ(list.Rows[0].Returned, "H-300x150x6.5x9x13");
    // Area and inertias are shown with one decimal: 46.78 becomes 46.8 and 7210 becomes 7210.0.
    EXPECT_EQ(list.Rows[0].Area, "46.8");
    EXPECT_EQ(list.Rows[0].Ix, "7210.0");
    EXPECT_EQ(list.Rows[0].Iy, "508.0");
    EXPECT_EQ(list.InitialRow, 1);
}

TEST(SectionPickList, ARowSplitOverTwoLinesOrCutShortIsNotListedAndAZeroRowEnds)
{
    // The 250 row is two separate lines here. Neither has enough values and they are not joined,
    // so both are passed over. The row of zeros ends the list, which keeps out the complete 300
    // row behind it.
    const auto ended = SectionPickRows("H-", Table({"200,100,5.5,8,8,26.67,1810,134,8.22,2.23,181,26.7", "250,125,",
                                                    "6,9,8,36.96,3960,294,10.4,2.82,317,47",
                                                    "0,0,0,0,0,0,0,0,0,0,0,0",
                                                    "300,150,6.5,9,13,46.78,7210,508,12.4,3.29,481,67.7"}));
    ASSERT_EQ(ended.Rows.size(), 1u);
    EXPECT_EQ(ended.Rows[0].Returned, "H-200x100x5.5x8x8");
    EXPECT_EQ(ended.Rows[0].Area, "26.7");
    // "H-" has no sizes to match, so no row is preselected.
    EXPECT_EQ(ended.InitialRow, 0);
    EXPECT_EQ(PickedSectionName(ended, 1), "H-200x100x5.5x8x8");   // "OK" without a pick takes row 1

    // The last line has four values. It is dropped and not filled up with empty or zero ones.
    const auto shortLast = SectionPickRows("H-", Table({"300,150,6.5,9,13,46.78,7210,508,12.4,3.29,481,67.7",
                                                        "250,125,6,9"}));
    ASSERT_EQ(shortLast.Rows.size(), 1u);  // never a row with values it does not have
    EXPECT_EQ(shortLast.Rows[0].Returned, "H-300x150x6.5x9x13");
}

TEST(SectionPickList, BoxMatchesLargerSideFirstButShowsFileOrder)
{
    // The file gives 150 before 200. Match and answer put the larger side first, 200x150x6, while
    // the shown text keeps the file's order.
    const std::vector<std::string> lines = Table({"150,200,6,40.83,2300,1540,7.51,6.15,230,205"});
    const auto list = SectionPickRows("BOX-200x150x6", lines);
    EXPECT_EQ(list.Caption, "角形鋼管");
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].Shown, "BOX-150x200x6.0");
    EXPECT_EQ(list.Rows[0].Returned, "BOX-200x150x6");
    EXPECT_EQ(list.Rows[0].Area, "40.8");
    EXPECT_EQ(list.InitialRow, 1);
    // A request written in the file's order finds nothing, so whoever builds a request has to put
    // the larger side first.
    EXPECT_EQ(SectionPickRows("BOX-150x200x6", lines).InitialRow, 0);
}

TEST(SectionPickList, PipeShowsItsInertiaTwiceAndChannelAddsTwoRadii)
{
    // A pipe line has one inertia, 2130, because the section is the same about both axes. It fills
    // Ix and Iy.
    const auto pipe = SectionPickRows("PIPE-216.3x5.8", Table({"216.3,5.8,38.36,2130,7.45,197"}));
    ASSERT_EQ(pipe.Rows.size(), 1u);
    EXPECT_EQ(pipe.Caption, "丸形鋼管");
    EXPECT_EQ(pipe.Rows[0].Shown, "PIPE-216.3x5.8");
    EXPECT_EQ(pipe.Rows[0].Returned, "PIPE-216.3x5.8");
    EXPECT_EQ(pipe.Rows[0].Ix, "2130.0");
    EXPECT_EQ(pipe.Rows[0].Iy, "2130.0");
    EXPECT_EQ(pipe.InitialRow, 1);

    // The fifth and sixth values are the two radii, 10 and 5. They are left out of the shown name
    // but belong to the answer, and they push the area to the seventh value, 23.71.
    const auto mizo = SectionPickRows("MIZO-", Table({"150,75,6.5,10,10,5,23.71,861,117,6.03,2.22,115,22.4,2.31"}));
    EXPECT_EQ(mizo.Caption, "溝形鋼");
    ASSERT_EQ(mizo.Rows.size(), 1u);
    EXPECT_EQ(mizo.Rows[0].Shown, "MIZO-150x75x6.5x10.0");
    EXPECT_EQ(mizo.Rows[0].Returned, "MIZO-150x75x6.5x10x10x5");
    EXPECT_EQ(mizo.Rows[0].Area, "23.7");
    EXPECT_EQ(mizo.Rows[0].Iy, "117.0");

    // The two literals have no comma between them, so they form one line of 19 values, unlike the
    // split row in the earlier test. The fifth value, 8.5, ends the answer, and the area 7.527 is
    // shown as 7.5.
    const auto yama = SectionPickRows("YAMA-", Table({"65,65,6,6,8.5,7.527,29.4,29.4,1.98,1.98,6.26,6.26,1.81,"
                                                      "1.81,46.6,12.2,2.49,1.27,0"}));
    EXPECT_EQ(yama.Caption, "山形鋼");
    ASSERT_EQ(yama.Rows.size(), 1u);
    EXPECT_EQ(yama.Rows[0].Returned, "YAMA-65x65x6x6x8.5");
    EXPECT_EQ(yama.Rows[0].Area, "7.5");
}

TEST(SectionPickList, LaterOfTwoEqualRowsIsPreselected)
{
    // Rows 1 and 3 differ in the radius, 13 and 11, which the request does not carry. Both match
    // and the later one wins, so the answer ends in 11.
    const auto list = SectionPickRows("H-300x150x6.5x9",
                                      Table({"300,150,6.5,9,13,46.78,7210,508,12.4,3.29,481,67.7",
                                             "200,100,5.5,8,8,26.67,1810,134,8.22,2.23,181,26.7",
                                             "300,150,6.5,9,11,46.00,7000,500,12.4,3.29,481,67.7"}));
    ASSERT_EQ(list.Rows.size(), 3u);
    EXPECT_EQ(list.InitialRow, 3);
    EXPECT_EQ(PickedSectionName(list, 3), "H-300x150x6.5x9x11");
    // Numbers outside 1 to 3 give an empty text. Zero is one of them, so a caller without a match
    // has to ask for row 1 itself.
    EXPECT_EQ(PickedSectionName(list, 4), "");
    EXPECT_EQ(PickedSectionName(list, 0), "");
}

TEST(SectionPickList, UnknownTypeShortFileAndEmptyTableListNothing)
{
    struct Case {
        const char* selected;
        std::vector<std::string> lines;
        const char* caption;
    };
    // The first three fail on the type: an unknown word, no "-", and a small "h". They have no
    // caption even though the lines are good. The other three know the type and keep its caption,
    // but find a file shorter than its headings, headings alone, or a row of zeros at once.
    const std::vector<Case> cases = {
        {"Z-100", Table({"300,150,6.5,9,13,46.78,7210,508,12.4,3.29,481,67.7"}), ""},
        {"H300x150", Table({"300,150,6.5,9,13,46.78,7210,508,12.4,3.29,481,67.7"}), ""},
        {"h-300", Table({"300,150,6.5,9,13,46.78,7210,508,12.4,3.29,481,67.7"}), ""},
        {"H-", {"a", "b"}, "Ｈ形鋼"},
        {"H-", Table({}), "Ｈ形鋼"},
        {"BOX-", Table({"0,0,0"}), "角形鋼管"},
    };
    for (const Case& c : cases) {
        const auto list = SectionPickRows(c.selected, c.lines);
        EXPECT_TRUE(list.Rows.empty()) << c.selected;
        EXPECT_EQ(list.Caption, c.caption) << c.selected;
        EXPECT_EQ(list.InitialRow, 0) << c.selected;
        EXPECT_EQ(PickedSectionName(list, 1), "") << c.selected;
    }
}

TEST(SectionPickList, ReadsTheCp932TableFileUnderTheSettingsFolder)
{
    const auto dir = std::filesystem::temp_directory_path() / "korvel_section_pick_file";
    // Clears what an earlier run may have left, since a failed ASSERT leaves the test before the
    // clean-up at its end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "鋼材TABLE");
    {
        // Binary mode writes the CP932 bytes and the line ends exactly as given.
        std::ofstream out(dir / "鋼材TABLE" / "BOX.CSV", std::ios::binary);
        // "角形鋼管" in CP932 on the first line
        out << "\x8a\x70\x8c\x60\x8d\x7c\x8a\xc7\r\nH,B,t\r\nmm\r\n"
               "150,200,6,40.83,2300,1540,7.51,6.15,230,205\r\n";
    }
    const auto list = ReadSectionPickList("BOX-200x150x6", dir.string() + "/");
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].Returned, "BOX-200x150x6");
    EXPECT_EQ(list.InitialRow, 1);

    // The folder holds BOX.CSV alone, so this covers a table that cannot be opened: no rows, but
    // the caption of the type.
    const auto missing = ReadSectionPickList("H-", dir.string() + "/");
    EXPECT_TRUE(missing.Rows.empty());
    EXPECT_EQ(missing.Caption, "Ｈ形鋼");
    std::filesystem::remove_all(dir);
}

TEST(SectionRequest, SendsThePrefixAndTheNormalisedSlotsOfTheType)
{
    // A blank box reads as 0. The fifth slot stays empty because this call is given four boxes.
    const SectionSlots slots = SectionSlotsFromBoxes({"300", "150", "6.50", ""});
    EXPECT_EQ(slots[3], "0");
    EXPECT_EQ(slots[4], "");
    struct Case {
        int position;
        const char* sent;
    };
    // The position picks both the prefix and the slots. A pipe sends slots three and four (6.5 and
    // 0), a box section the first three, the others the first four. Positions -1 and 9 lie outside
    // the list and send nothing.
    for (const Case& c : {Case{-1, ""}, Case{0, "H-300x150x6.5x0"}, Case{1, "PIPE-6.5x0"},
                          Case{2, "BOX-300x150x6.5"}, Case{3, "H-300x150x6.5x0"}, Case{4, "BOX-300x150x6.5"},
                          Case{5, "MIZO-300x150x6.5x0"}, Case{6, "MIZO-300x150x6.5x0"},
                          Case{7, "YAMA-300x150x6.5x0"}, Case{8, "YAMA-300x150x6.5x0"}, Case{9, ""}})
        EXPECT_EQ(SectionRequest(c.position, slots), c.sent) << c.position;
    // The number at the start of the text counts and the rest is dropped: " 12mm" gives 12. A text
    // without a number gives 0, and an exponent is understood, so 1e3 gives 1000.
    EXPECT_EQ(SectionSlotsFromBoxes({" 12mm", "abc", "1e3", "-"})[0], "12");
    EXPECT_EQ(SectionSlotsFromBoxes({" 12mm", "abc", "1e3", "-"})[1], "0");
    EXPECT_EQ(SectionSlotsFromBoxes({" 12mm", "abc", "1e3", "-"})[2], "1000");
}

TEST(SectionRequest, SplitsTheAnswerIntoTheBoxesOfTheType)
{
    struct Case {
        int position;
        const char* answer;
        std::array<std::string, 5> boxes;
        const char* left;
    };
    // Marker texts, so that a box which was left alone can be told from one that was written.
    const std::array<std::string, 5> before = {"b1", "b2", "b3", "b4", "b5"};
    // A pipe writes boxes 3 and 4 and leaves the others. A box section puts its third piece into
    // boxes 3 and 4 and empties box 5. Five pieces are taken at most, so the channel's sixth stays
    // behind as "5x". In "H- 300 x150X6x" blanks are trimmed and the final "x" gives an empty
    // third piece.
    const std::vector<Case> cases = {
        {0, "H-300x150x6.5x9x13", {"300", "150", "6.5", "9", "13"}, ""},
        {3, "H-300x150x6.5x9", {"300", "150", "6.5", "9", ""}, ""},          // four pieces empty box 5
        {1, "PIPE-216.3x5.8", {"b1", "b2", "216.3", "5.8", "b5"}, ""},
        {2, "BOX-200x150x6", {"200", "150", "6", "6", ""}, ""},
        {4, "BOX-200x150x6", {"200", "150", "6", "6", ""}, ""},
        {5, "MIZO-150x75x6.5x10x10x5", {"150", "75", "6.5", "10", "10"}, "5x"},
        {8, "YAMA-65x65x6x6x8.5", {"65", "65", "6", "6", "8.5"}, ""},
        {0, "H- 300 x150X6x", {"300", "150X6", "", "s4", ""}, ""},            // "X" is no separator
        {0, "300x150", {"300", "150", "s3", "s4", ""}, ""},                   // no "-": the name stays whole
    };
    for (const Case& c : cases) {
        // A slot for which the answer has no piece keeps its old text, which is how "s3" and "s4"
        // can reach the boxes.
        SectionSlots slots = {"s1", "s2", "s3", "s4", ""};
        std::string answer = c.answer;
        // Uses up the answer while splitting, so afterwards the variable holds what was not taken.
        // That is why a copy is passed.
        SplitSectionAnswer(answer, slots);
        std::array<std::string, 5> boxes = before;
        WriteSectionBoxes(c.position, slots, boxes);
        EXPECT_EQ(boxes, c.boxes) << c.answer;
        EXPECT_EQ(answer, c.left) << c.answer;
    }
}

TEST(SectionRequest, BeamSlotsReadAllFiveBoxesAndItsChannelKeepsBoxFive)
{
    // the beam dialog reads box 5 too: an answer that stops short leaves it there
    SectionSlots slots = SectionSlotsFromAllBoxes({"300.0", "150", "6.50", "9", " 13.0mm"});
    EXPECT_EQ(slots, (SectionSlots{"300", "150", "6.5", "9", "13"}));
    // The fifth slot is filled, but the request for an H section still stops at the fourth size.
    EXPECT_EQ(SectionRequest(0, slots), "H-300x150x6.5x9");
    // texts no number can hold read as 0
    EXPECT_EQ(SectionSlotsFromAllBoxes({"1E999", "-", "", "x", "-1e400"}), (SectionSlots{"0", "0", "0", "0", "0"}));
    std::string answer = "H-200x100x5.5x8";
    // The answer has four pieces, so slot five keeps the 13 read from the box and writes it back.
    SplitSectionAnswer(answer, slots);
    std::array<std::string, 5> boxes = {"b1", "b2", "b3", "b4", "b5"};
    WriteSectionBoxes(0, slots, boxes, ChannelFifthBox::Kept);
    EXPECT_EQ(boxes, (std::array<std::string, 5>{"200", "100", "5.5", "8", "13"}));

    struct Case {
        int position;
        ChannelFifthBox fifth;
        const char* box5;
    };
    // Kept makes a difference for the channel positions 5 and 6, where box 5 stays "b5". Positions
    // 0 and 7 write the fifth piece, 10, in spite of it.
    for (const Case& c : {Case{5, ChannelFifthBox::Written, "10"}, Case{6, ChannelFifthBox::Written, "10"},
                          Case{5, ChannelFifthBox::Kept, "b5"}, Case{6, ChannelFifthBox::Kept, "b5"},
                          Case{0, ChannelFifthBox::Kept, "10"}, Case{7, ChannelFifthBox::Kept, "10"}}) {
        SectionSlots channel = SectionSlotsFromAllBoxes({"", "", "", "", ""});
        // The same text serves for each position, because the split does not look at the type.
        std::string text = "MIZO-150x75x6.5x10x10x5";
        SplitSectionAnswer(text, channel);
        std::array<std::string, 5> written = {"b1", "b2", "b3", "b4", "b5"};
        WriteSectionBoxes(c.position, channel, written, c.fifth);
        EXPECT_EQ(written, (std::array<std::string, 5>{"150", "75", "6.5", "10", c.box5})) << c.position;
        EXPECT_EQ(text, "5x");
    }
}

}  // namespace
