// The buffer rows of the last image, the status panel, the reset for a new image and deletion.
#include <string>
#include <vector>

#include "objects/features.h"
#include "objects/limits.h"
#include "objects/objectbuffer.h"
#include "objects/objectdata.h"
#include "objview_fixture.h"
#include "services/binaryplane.h"
#include "services/help.h"
#include "services/imageframe.h"
#include "services/layout.h"
#include "services/settings.h"
#include "services/workwindow.h"

namespace zu::test::objview {
namespace {

using ObjectBufferTest = ObjectTablesTest;

// A status panel line as drawn: centred in the info panel at its row.
std::string PanelLine(int row, int length) {
  // TextAt reads from a fixed position, so length must be that of the drawn text, at 8 pixels a
  // character. A line one character longer or shorter is centred 4 pixels away and would not be
  // read correctly.
  const int x = (InfoPanelRect.left + InfoPanelRect.right - 8 * length) >> 1;
  return TextAt(x, InfoPanelRect.top + row, length, TextColor);
}

// Pixel offsets of the text lines from the top of the panel.
constexpr int kObjectsRow = 30, kBufferRow = 50, kLastImageRow = 70, kFillRow = 99;

// Eight committed rows of ten leave room for two of the five objects. They are painted as
// rejected, so the grey levels checked below, 255 for stored and 251 for accepted without room,
// can only come from the recolouring in ApplyLimits.
TEST_F(ObjectBufferTest, FullBufferStoresTheFirstAcceptedAndReportsIt) {
  BufNmb = 10;
  CommittedCount = 8;
  Scale = 2;
  Direct = 0.1f;
  WorkWindow = {0, 0, 63, 63};
  const int16_t sizes[5] = {10, 7, 6, 5, 4};
  for (int i = 0; i < 5; ++i)
    AddRectObject(2 + 12 * i, 20, sizes[i], sizes[i], kRejected,
                  {0, 0, float(sizes[i] * sizes[i]), 4.0f * sizes[i], 0.25f * i, 3.0f + i, 5.0f + i});
  QueueKey("Enter");
  ApplyLimits();
  EXPECT_FALSE(InputPending()) << "\"Buffer is filled\" was not shown";

  const uint8_t expectedState[5] = {kAccepted, kAccepted, kAcceptedBufferFull,
                                    kAcceptedBufferFull, kAcceptedBufferFull};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ObjectState[i], expectedState[i]) << "object " << i;
    EXPECT_EQ(FramePixel(SeedX[i], SeedY[i]), expectedState[i] == kAccepted ? 255 : 251);
  }
  for (int i = 0; i < 2; ++i) {
    // The last image's rows follow the committed ones. They hold world units: with Scale 2,
    // lengths double and areas grow fourfold, so the 49 pixels of object 1 become 196.
    const int row = 8 + i;
    float wx, wy;
    WorldPosition(LastImageTable[0][i], LastImageTable[1][i], wx, wy);
    EXPECT_EQ(ObjectBuffer[0][row], wx);
    EXPECT_EQ(ObjectBuffer[1][row], wy);
    EXPECT_EQ(ObjectBuffer[2][row], 4 * LastImageTable[2][i]);
    EXPECT_EQ(ObjectBuffer[3][row], 2 * LastImageTable[3][i]);
    // Degrees of the table direction, without Direct.
    EXPECT_EQ(ObjectBuffer[4][row], float(LastImageTable[4][i] * double(57.29578f)));
    EXPECT_EQ(ObjectBuffer[5][row], 2 * LastImageTable[5][i]);
    EXPECT_EQ(ObjectBuffer[6][row], 2 * LastImageTable[6][i]);
  }
  EXPECT_EQ(PanelLine(kObjectsRow, 9), "# Objects");
  // The 8 committed rows and the 2 stored now; the three accepted objects without a row appear in
  // neither count.
  EXPECT_EQ(PanelLine(kBufferRow, 13), "in buffer: 10");
  EXPECT_EQ(PanelLine(kLastImageRow, 13), "last image: 2");
  // Table areas 100 + 49 of the 64 × 64 window.
  EXPECT_EQ(PanelLine(kFillRow, 15), "K_fill: 0.03638");
}

// A second application starts again at the first row after the committed ones instead of
// appending, so the count falls from 3 to 1. The objects dropped must also be recoloured in the
// frame, to 253.
TEST_F(ObjectBufferTest, ApplyingAgainReplacesTheLastImageRows) {
  for (int i = 0; i < 3; ++i)
    AddRectObject(10 + 10 * i, 10, 4, 4, kAccepted, {0, 0, 16, 16, 0, 4, 4 + float(i)});
  ApplyLimits();
  ASSERT_EQ(AcceptedCount, 3);
  LimitMax[6] = 4.5f;  // now only the first object's large axis fits
  ApplyLimits();
  EXPECT_EQ(AcceptedCount, 1);
  EXPECT_EQ(ObjectBuffer[6][0], 4);
  EXPECT_EQ(FramePixel(20, 10), 253);
  EXPECT_EQ(FramePixel(30, 10), 253);
  EXPECT_EQ(PanelLine(kBufferRow, 12), "in buffer: 1");
  EXPECT_EQ(PanelLine(kLastImageRow, 13), "last image: 1");
}

TEST_F(ObjectBufferTest, PanelWithoutAcceptedObjectsOfTheLastImage) {
  CommittedCount = 5;
  AddRectObject(10, 10, 4, 4, kRejected);
  UpdateObjectBuffer();
  EXPECT_EQ(PanelLine(kBufferRow, 12), "in buffer: 5");
  // The area reaches from the "last image" line past the K_fill line, so neither may leave any
  // text there.
  EXPECT_EQ(CountColor(483, InfoPanelRect.top + kLastImageRow, 636, InfoPanelRect.top + 110,
                       TextColor),
            0);

  // With nothing committed either, the whole panel must turn to colour 0, including the text that
  // the previous update drew. The rectangle includes its edges, hence the + 1 in both directions.
  CommittedCount = 0;
  UpdateObjectBuffer();
  const Rect& r = InfoPanelRect;
  EXPECT_EQ(CountColor(r.left, r.top, r.right, r.bottom, 0),
            (r.right - r.left + 1) * (r.bottom - r.top + 1));
}

TEST_F(ObjectBufferTest, ResetCommitsTheLastImageAndReturnsToTheGreyDisplay) {
  BufNmb = 1000;
  // Two rows are free for three accepted objects, so the commit must stop at BufNmb: 1000, not 998
  // + 3 = 1001.
  CommittedCount = 998;
  for (int i = 0; i < 3; ++i) AddRectObject(10 + 10 * i, 10, 4, 4, kAccepted);
  AcceptedCount = 3;
  // The plane, the binarized flag and the overlay table are set up first so that the checks below
  // see the reset undo each of them.
  ASSERT_TRUE(AllocBinaryPlane());
  FrameBinarized = 1;
  SetLutMode(kOverlayForm);
  ResetObjectBuffer();
  EXPECT_EQ(CommittedCount, 1000);
  EXPECT_EQ(FoundCount, 0);
  EXPECT_EQ(AcceptedCount, 0);
  EXPECT_EQ(BinaryPlane, nullptr);
  EXPECT_EQ(FrameBinarized, 0);
  // The grey display maps a level to 64 + level / 4, rounded down: 255 gives 127 and 100 gives 89.
  EXPECT_EQ(GreyLut[255], 64 + 63);
  EXPECT_EQ(GreyLut[100], 64 + 25);
  EXPECT_EQ(PanelLine(kBufferRow, 15), "in buffer: 1000");
}

// The first row of counts is the state before the deletion, the last row the state expected after
// it.
struct DeleteCase {
  const char* name;
  int16_t accepted, committed, images;
  std::vector<std::string> keys;  // the answer to "Удалить данные:", when it is asked
  int16_t found, acceptedAfter, committedAfter, imagesAfter;
};

// The question appears only when both the last image and earlier ones have rows, since otherwise
// there is just one thing to delete. Dropping the last image takes one from ImageCount, but never
// below 0; dropping the whole buffer sets it to 0.
TEST_F(ObjectBufferTest, DeletionDropsTheLastImageOrTheWholeBuffer) {
  const DeleteCase cases[] = {
      {"asked, last image", 2, 5, 3, {"Enter"}, 0, 0, 5, 2},
      {"asked, whole buffer", 2, 5, 3, {"Right", "Enter"}, 0, 0, 0, 0},
      {"asked, Esc", 2, 5, 3, {"Esc"}, 4, 2, 5, 3},
      // The last image has nothing in the buffer: its objects stay, for limits or the view.
      {"only committed: whole buffer", 0, 5, 3, {}, 4, 0, 0, 0},
      {"only the last image", 2, 0, 3, {}, 0, 0, 0, 2},
      {"last image, no image counted", 2, 0, 0, {}, 0, 0, 0, 0},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame and the table are cleared so that objects of the previous case do not remain.
    FillFrame(128);
    FoundCount = 0;
    for (int i = 0; i < 4; ++i) AddRectObject(10 + 10 * i, 10, 4, 4, i < c.accepted ? 1 : 4);
    // ApplyLimits is not run here, so the count has to be set by hand to agree with the objects
    // marked above.
    AcceptedCount = c.accepted;
    CommittedCount = c.committed;
    ImageCount = c.images;
    Type(c.keys);
    DeleteObjects();
    EXPECT_FALSE(InputPending());
    EXPECT_EQ(FoundCount, c.found);
    EXPECT_EQ(AcceptedCount, c.acceptedAfter);
    EXPECT_EQ(CommittedCount, c.committedAfter);
    EXPECT_EQ(ImageCount, c.imagesAfter);
    EXPECT_EQ(HelpContext, -2);
  }
}

// With neither accepted nor committed objects the command returns before it touches anything, even
// HelpContext, which the other deletions, a cancelled one included, leave at -2.
TEST_F(ObjectBufferTest, DeletingFromAnEmptyBufferDoesNothing) {
  AddRectObject(10, 10, 4, 4, kRejected);
  ImageCount = 1;
  HelpContext = 7;
  DeleteObjects();
  EXPECT_EQ(FoundCount, 1);
  EXPECT_EQ(ImageCount, 1);
  EXPECT_EQ(HelpContext, 7);
}

}  // namespace
}  // namespace zu::test::objview
